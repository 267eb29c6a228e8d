// Audio clips from WAV files and synth recipes, audio sources on the null mixer, and the shipped
// sound recipes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth_recipe.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/template_loader.h"
#include "engine/time/clock.h"
#include "support/engine_test.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::World;
using testing::HasSubstr;

// A RIFF WAVE file of PCM samples (8-bit samples are unsigned, as the format has them).
std::string MakeWav(int bits, int channels, int sampleRate, const std::vector<int>& samples) {
    std::string out;
    // Appends the low bytes of a value, least significant first, which is the byte order of RIFF.
    // Higher bits are dropped, so a 16-bit sample given as 0xC000 or as -16384 gives the same two
    // bytes, 00 C0.
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * (bits / 8));
    out += "RIFF";
    // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of the fmt chunk with
    // its header, 8 of the data chunk's header and then the samples, hence 36 plus the data.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    // The fmt chunk has a body of 16 bytes, and format tag 1 stands for plain PCM. The fields up
    // to the samples take 44 bytes in all, a fixed layout that
    // DamagedWavFilesAreReportedWithTheChunk relies on when it cuts and patches by offset.
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(sampleRate, 4);
    // Bytes per second, then bytes per frame. For 16-bit stereo at 4000 Hz these are 16000 and 4.
    put(sampleRate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    out += "data";
    put(dataBytes, 4);
    for (int s : samples) {
        put(static_cast<uint32_t>(s), bits / 8);
    }
    return out;
}

// Fixture for the audio tests: it installs audio, and builds silent clips, sources that play them,
// and recipes parsed straight from text.
class AudioTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Installed ahead of the base set-up, so that whatever the base prepares already finds
        // audio in place.
        engine::Audio::Install();
        EngineTest::SetUp();
    }

    // A mono clip for tests that look at timing and not at sound. The sample count is the length
    // times the rate, cut to a whole number: 0.5 s at 1000 Hz gives 500 samples.
    static AudioClipPtr SilentClip(double seconds, int sampleRate = 1000) {
        return std::make_shared<const AudioClip>(
            "Silence", sampleRate, 1,
            std::vector<float>(static_cast<size_t>(seconds * sampleRate), 0.0f));
    }

    // Puts a source on a new object in the world. The caller gets a reference and does not own the
    // source, so it must not be used once that object is gone.
    AudioSource& MakeSource(AudioClipPtr clip) {
        auto* source = World::Get().CreateObject("Speaker").AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return *source;
    }

    // Bypasses the asset files and the clip cache, so a test can look at the parsed voices or
    // render them itself.
    static engine::SynthRecipe Parse(const std::string& text) {
        engine::json::Document doc = engine::json::Document::Parse(text, "test.synth.json");
        return engine::ParseSynthRecipe(doc.Root(), "test.synth.json");
    }
};

// [SECTION] Synth recipes

TEST_F(AudioTest, RecipeRendersDeterministicallyToItsLength) {
    WriteAsset("Resources/Audios/beep.synth.json", R"({"sampleRate": 8000, "length": 0.5,
      "voices": [{"type": "tone", "waveform": "sine", "frequency": 100, "gain": 0.5,
                  "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}},
                 {"type": "noise", "gain": 0.1, "seed": 3}]})");
    // Clips are asked for by their path below Resources and without the extension.
    AudioClipPtr clip = engine::AudioClips::Load("Audios/beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, engine::AudioClips::Load("Audios/beep"));  // cached
    EXPECT_EQ(clip->Name(), "Audios/beep");
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Channels(), 1);
    // 0.5 s at 8000 frames per second.
    EXPECT_EQ(clip->FrameCount(), 4000u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);

    std::optional<std::string> text = engine::Resources::ReadFile(
        engine::Resources::AssetsRoot() / "Resources/Audios/beep.synth.json");
    ASSERT_TRUE(text.has_value());
    // The file is parsed and rendered a second time, apart from the cached clip, and must match it
    // sample for sample. The noise voice has to give the same values on both runs for this to
    // hold.
    EXPECT_EQ(engine::RenderSynth(Parse(*text)), clip->Samples());

    // A 100 Hz sine over half a second rises 50 times from its troughs to its crests; the
    // noise, a fifth as loud, does not hide it.
    int rising = 0;
    // Counts with two thresholds: a rise is counted above 0.25, and the next one needs a dip below
    // -0.25 first. The noise moves a sample by at most 0.1 either way, so it cannot cross this
    // band of 0.5 and be counted as an extra rise.
    bool high = false;
    float loudest = 0;
    for (float s : clip->Samples()) {
        if (high && s < -0.25f) {
            high = false;
        } else if (!high && s > 0.25f) {
            high = true;
            ++rising;
        }
        loudest = std::max(loudest, std::abs(s));
    }
    EXPECT_EQ(rising, 50);
    EXPECT_GT(loudest, 0.4f);
    // The two gains added, 0.5 and 0.1, bound the mix.
    EXPECT_LE(loudest, 0.6f);
}

TEST_F(AudioTest, VoiceSoundsFromItsStartForItsLengthAndRelease) {
    constexpr int kRate = 8000;
    for (bool loop : {false, true}) {
        // The first voice is held from 0.25 s to 0.45 s and fades out by 0.55 s. The second runs
        // from 0.9 s to 1.1 s in a clip of 1 s. Square waves keep the level at the full gain on
        // every held sample, so loudness is easy to predict.
        engine::SynthRecipe recipe = Parse(std::string(R"({"sampleRate": 8000, "length": 1,
          "loop": )") + (loop ? "true" : "false") +
                                           R"(, "voices": [
            {"type": "tone", "waveform": "square", "frequency": 50, "start": 0.25, "length": 0.2,
             "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0.1}},
            {"type": "tone", "waveform": "square", "frequency": 50, "start": 0.9, "length": 0.2,
             "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}]})");
        std::vector<float> samples = engine::RenderSynth(recipe);
        ASSERT_EQ(samples.size(), static_cast<size_t>(kRate));
        // The loudest sample between two times in seconds.
        auto loudness = [&](double from, double to) {
            float most = 0;
            // The end is exclusive: 0.25 to 0.45 covers samples 2000 to 3599, so neighbouring
            // spans share no sample.
            for (int i = static_cast<int>(from * kRate); i < static_cast<int>(to * kRate); ++i) {
                most = std::max(most, std::abs(samples[i]));
            }
            return most;
        };
        // Starts at 0.1 s because in a loop the tail of the late voice fills the time before that.
        EXPECT_EQ(loudness(0.1, 0.25), 0) << loop;
        EXPECT_FLOAT_EQ(loudness(0.25, 0.45), 0.5f) << loop;  // held at the voice's gain
        EXPECT_GT(loudness(0.45, 0.55), 0) << loop;           // the release
        // From halfway through the release on, the level must have dropped below the held 0.5.
        EXPECT_LT(loudness(0.5, 0.55), 0.5f) << loop;
        // Begins 1 ms, or 8 samples, after the release should end, so rounding at the boundary
        // does not matter.
        EXPECT_EQ(loudness(0.551, 0.9), 0) << loop;
        // The late voice runs 0.1 s past the end: cut off, or wrapped to the start of a loop.
        EXPECT_EQ(loudness(0, 0.1) > 0, loop) << loop;
    }
}

TEST_F(AudioTest, NotesBecomeOneVoicePerNoteAndFrequenciesTakeNoteNames) {
    engine::SynthRecipe recipe = Parse(R"({"length": 1, "voices": [
      {"type": "tone", "waveform": "triangle", "notes": ["A4", "-", "C#5", 110], "step": 0.2,
       "start": 0.1, "gain": 0.3},
      {"type": "tone", "frequency": "Eb3", "slideTo": "A5"}]})");
    // Three voices come from the note list and one from the plain tone. The rest "-" makes no
    // voice but still takes up its step.
    ASSERT_EQ(recipe.voices.size(), 4u);
    // A4 is 440 Hz and each semitone multiplies by the twelfth root of 2: C#5 is 4 semitones up,
    // 554.365 Hz, and Eb3 is 18 down, 155.563 Hz. The number 110 is taken as hertz.
    const double expectedHz[] = {440, 554.365, 110, 155.563};
    // Notes start at 0.1 plus 0.2 per place in the list: places 0, 2 and 3 give 0.1, 0.5 and 0.7,
    // with the rest at 0.3.
    const double expectedStart[] = {0.1, 0.5, 0.7, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(recipe.voices[i].frequency, expectedHz[i], 1e-3) << i;
        EXPECT_NEAR(recipe.voices[i].start, expectedStart[i], 1e-9) << i;
    }
    EXPECT_EQ(recipe.voices[2].waveform, engine::Waveform::Triangle);
    // A note without a length of its own lasts one step.
    EXPECT_DOUBLE_EQ(recipe.voices[2].length, 0.2);
    EXPECT_DOUBLE_EQ(recipe.voices[3].length, 1);  // held to the end of the clip
    // A5 is an octave above A4, so a slide target takes note names as well.
    EXPECT_NEAR(recipe.voices[3].slideTo, 880, 1e-9);
}

// One faulty recipe with the texts its error must contain: the place, as a JSON path or a line for
// broken syntax, and the complaint.
struct BadRecipe {
    const char* text;
    const char* where;
    const char* what;
};

class BadRecipeTest : public AudioTest, public testing::WithParamInterface<BadRecipe> {};

TEST_P(BadRecipeTest, ErrorNamesFileAndJsonPath) {
    WriteAsset("Resources/Audios/bad.synth.json", GetParam().text);
    EXPECT_EQ(engine::AudioClips::Load("Audios/bad"), nullptr);
    // One fault gives exactly one log line. This is an ASSERT because the next statement reads the
    // first line and needs it to exist.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_THAT(line, HasSubstr("Resources/Audios/bad.synth.json"));
    EXPECT_THAT(line, HasSubstr(GetParam().where));
    EXPECT_THAT(line, HasSubstr(GetParam().what));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecipeTest,
    testing::Values(BadRecipe{R"({"length": 1, "voices": [{"type": "tone"}, {"type": "tone",
                     "waveform": "sqaure"}]})",
                              "/voices/1/waveform", "unknown waveform \"sqaure\""},
                    BadRecipe{R"({"voices": [{"type": "tone"}]})", "", "needs \"length\""},
                    BadRecipe{R"({"length": 1, "voices": []})", "/voices", "one or more voices"},
                    BadRecipe{R"({"length": 1, "voices": [{"type": "tone", "notes": ["C4", "H4"],
                     "step": 0.1}]})",
                              "/voices/0/notes/1", "\"H4\" is not a note name"},
                    BadRecipe{R"({"length": 1, "voices": [{"type": "tone", "volume": 1}]})",
                              "/voices/0/volume", "unknown field"},
                    BadRecipe{R"({"length": 1, "voices": [{"type": "noise",
                     "envelope": {"sustain": 2}}]})",
                              "/voices/0/envelope/sustain", "out of range"},
                    BadRecipe{R"({"length": 1, "voices": [{"type": "chord"}]})", "/voices/0/type",
                              "\"tone\" or \"noise\""},
                    BadRecipe{R"({"length": 1, "sampleRate": 100, "voices": [{"type": "tone"}]})",
                              "/sampleRate", "out of range"},
                    BadRecipe{R"({"length": 1, "voices": [{"type": "tone",})", "line 1", ""}));

// [SECTION] WAV files

TEST_F(AudioTest, WavFilesLoadWithTheirLength) {
    struct Case {
        int bits, channels, rate;
        // Raw sample values in file order, with the channels of a frame next to each other.
        std::vector<int> samples;
        std::vector<float> expected;
    };
    // 16-bit samples are signed and divided by 32768, so 0x8000 becomes -1. 8-bit samples have 128
    // as their zero and are divided by 128 after subtracting it: 192 becomes 64 / 128, or 0.5.
    const Case cases[] = {
        {16, 1, 8000, {16384, 0xC000, 0, 0}, {0.5f, -0.5f, 0, 0}},  // 0xC000 is -16384
        {16, 2, 4000, {32767, 0x8000, 0, 0}, {32767 / 32768.0f, -1, 0, 0}},
        {8, 1, 2000, {255, 0, 128, 192}, {127 / 128.0f, -1, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        WriteAsset("Resources/Audios/tiny.wav", MakeWav(c.bits, c.channels, c.rate, c.samples));
        // Each case rewrites the same file, and without this Load would return the clip cached
        // from the case before.
        engine::AudioClips::ClearCache();
        AudioClipPtr clip = engine::AudioClips::Load("Audios/tiny");
        ASSERT_NE(clip, nullptr) << c.bits;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        // Every case has 4 samples, which make 4 mono frames or 2 stereo ones. The length follows
        // from frames, so the stereo case at 4000 Hz lasts 0.0005 s.
        EXPECT_EQ(clip->FrameCount(), 4u / c.channels);
        EXPECT_DOUBLE_EQ(clip->Length(), 4.0 / c.channels / c.rate);
        EXPECT_EQ(clip->Samples(), c.expected) << c.bits << " bits, " << c.channels;
    }
    // A longer one: half a second of 16-bit mono at 22050 Hz.
    WriteAsset("Resources/Audios/long.wav", MakeWav(16, 1, 22050, std::vector<int>(11025, 0)));
    AudioClipPtr clip = engine::AudioClips::Load("Audios/long");
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    EXPECT_EQ(clip->SamplesInt16().size(), 11025u);
}

TEST_F(AudioTest, DamagedWavFilesAreReportedWithTheChunk) {
    std::string truncated = MakeWav(16, 1, 8000, {1, 2});
    // The first 36 bytes are the RIFF header of 12 and the fmt chunk of 24, so the file ends on a
    // chunk boundary with its format intact.
    truncated.resize(36);  // the data chunk is gone
    std::string unsupported = MakeWav(16, 1, 8000, {1, 2});
    // Offset 34 holds the low byte of the bits field. The high byte is already 0, so the field
    // reads 24.
    unsupported[34] = 24;  // bits per sample
    const std::pair<std::string, const char*> cases[] = {
        {"not a wave file at all", "not a RIFF WAVE file"},
        {truncated, "no \"data\" chunk"},
        {unsupported, "24 bits per sample"},
    };
    for (const auto& [bytes, what] : cases) {
        WriteAsset("Resources/Audios/broken.wav", bytes);
        engine::AudioClips::ClearCache();
        // Cleared for each case, so the counts below cover one failed load.
        log.Clear();
        EXPECT_EQ(engine::AudioClips::Load("Audios/broken"), nullptr) << what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, what), 1) << what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Audios/broken.wav"), 1) << what;
    }
}

// [SECTION] Sources on the null mixer

TEST_F(AudioTest, ClipLengthTimesPitchDecidesWhenASourceStopsPlaying) {
    struct Case {
        float pitch;
        // The clip lasts 0.5 / pitch seconds, which is 30, 15 and 60 frames for the three pitches.
        // Each count stops one frame short of that.
        int framesStillPlaying;  // at 1/60 s per frame, for a 0.5 s clip
    };
    for (Case c : {Case{1, 29}, Case{2, 14}, Case{0.5f, 59}}) {
        AudioSource& source = MakeSource(SilentClip(0.5));
        source.pitch = c.pitch;
        source.Play();
        EXPECT_TRUE(source.IsPlaying()) << c.pitch;
        Step(c.framesStillPlaying);
        EXPECT_TRUE(source.IsPlaying()) << c.pitch;
        // The playback time is a position in the clip, not time elapsed: at pitch 2, 14 frames are
        // 0.233 s but 0.467 s into the clip.
        EXPECT_NEAR(source.PlaybackTime(), c.framesStillPlaying * kFrame * c.pitch, 1e-4);
        // Two frames lead from one before the end to one past it, so the test does not depend on
        // rounding at the exact end.
        Step(2);
        EXPECT_FALSE(source.IsPlaying()) << c.pitch;
        EXPECT_EQ(source.PlaybackTime(), 0);
    }
    EXPECT_EQ(engine::Audio::CurrentMixer().PlayingCount(), 0u);  // finished voices are freed
}

TEST_F(AudioTest, LoopingSourceKeepsPlayingUntilStopped) {
    AudioSource& source = MakeSource(SilentClip(0.5));
    source.loop = true;
    source.Play();
    StepSeconds(2.25);
    EXPECT_TRUE(source.IsPlaying());
    // 2.25 s is four full passes of 0.5 s and 0.25 s of a fifth. The tolerance is a little over
    // one frame.
    EXPECT_NEAR(source.PlaybackTime(), 0.25, 0.02);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(engine::Audio::CurrentMixer().PlayingCount(), 0u);
}

TEST_F(AudioTest, SoundsRunOnRealTimeWhileTheGameIsPaused) {
    AudioSource& source = MakeSource(SilentClip(0.5));
    // At scale 0 game time stands still, so a source driven by it would still be playing after the
    // 0.6 s below.
    engine::Time::SetTimeScale(0);
    source.Play();
    StepSeconds(0.6);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PlayingAgainRestartsAndDeactivationStops) {
    AudioSource& source = MakeSource(SilentClip(0.5));
    source.Play();
    Step(20);
    source.Play();
    EXPECT_EQ(source.PlaybackTime(), 0);
    Step(20);
    EXPECT_TRUE(source.IsPlaying());  // 40 frames in all, but only 20 since the restart
    source.Owner().SetActive(false);
    // Checked without a step in between: deactivating must stop the voice at once, not on the next
    // frame.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(engine::Audio::CurrentMixer().PlayingCount(), 0u);
}

TEST_F(AudioTest, SourceInTemplatePlaysAShippedClipOnAwake) {
    engine::json::Document doc = engine::json::Document::Parse(
        R"({"name": "Sfx", "components": [{"type": "AudioSource", "clip": "Audios/click",
            "volume": 0.5}]})",
        "Sfx.json");
    std::unique_ptr<engine::Object> prototype = engine::BuildTemplate(doc.Root(), "Sfx.json");
    // The source belongs to the instantiated copy, not to the prototype. Nothing here calls Play,
    // so the copy must have started by itself.
    auto* source = engine::Instantiate(*prototype).GetComponent<AudioSource>();
    ASSERT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    const double length = source->Clip()->Length();
    EXPECT_GT(length, 0);
    // The extra 0.05 s is three frames, enough to be past the end whatever the clip's length.
    StepSeconds(length + 0.05);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AudioTest, SourceWithoutAClipLogsAndStaysSilent) {
    auto* source = World::Get().CreateObject("Speaker").AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no clip to play"), 1);
    // Names a clip by path in place of setting one, so Play has to load it first and fails there.
    source->clip = "Audios/nothing_here";
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Audios/nothing_here"), 2);  // load, then play
}

// A back end that writes down what it is asked, to see what sources send.
class RecordingMixer : public engine::Mixer {
public:
    // The last settings sent for each voice. An entry lives from Start to Stop or StopAll, and
    // IsPlaying and PlayingCount read just this map, so a voice here does not end with its clip
    // however far time advances.
    std::map<engine::VoiceId, engine::VoiceSettings> voices;
    std::vector<std::string> calls;
    double advanced = 0;

    std::string_view Name() const override { return "recording"; }
    void Start(engine::VoiceId id, AudioClipPtr, const engine::VoiceSettings& s) override {
        voices[id] = s;
        calls.push_back("Start");
    }
    void Change(engine::VoiceId id, const engine::VoiceSettings& s) override {
        voices[id] = s;
        calls.push_back("Change");
    }
    void Stop(engine::VoiceId id) override {
        voices.erase(id);
        calls.push_back("Stop");
    }
    void StopAll() override {
        voices.clear();
        calls.push_back("StopAll");
    }
    bool IsPlaying(engine::VoiceId id) const override { return voices.contains(id); }
    double PlaybackTime(engine::VoiceId) const override { return 0; }
    size_t PlayingCount() const override { return voices.size(); }
    void Advance(double realSeconds) override { advanced += realSeconds; }
};

TEST_F(AudioTest, ChangedSettingsReachThePlayingVoiceOnTheFrame) {
    auto owned = std::make_unique<RecordingMixer>();
    // The reference is taken before ownership moves to Audio. It must not be used after another
    // mixer takes over, which is why the checks on it come before that.
    RecordingMixer& mixer = *owned;
    engine::Audio::UseMixer(std::move(owned));
    AudioSource& source = MakeSource(SilentClip(5));
    source.volume = 0.8f;
    source.Play();
    ASSERT_EQ(mixer.voices.size(), 1u);
    EXPECT_FLOAT_EQ(mixer.voices.begin()->second.volume, 0.8f);
    Step();
    // Advance is not written to the list, so a frame without changes leaves just the Start there,
    // while the time advanced shows that the frame did reach the mixer.
    EXPECT_EQ(mixer.calls, (std::vector<std::string>{"Start"}));  // nothing changed
    EXPECT_NEAR(mixer.advanced, kFrame, 1e-9);

    source.mute = true;
    source.pitch = 1.5f;
    source.loop = true;
    Step();
    // A copy of what the voice last received. Mute arrives as volume 0, though the source's own
    // volume is still 0.8.
    const engine::VoiceSettings sent = mixer.voices.begin()->second;
    EXPECT_EQ(sent.volume, 0);
    EXPECT_FLOAT_EQ(sent.pitch, 1.5f);
    EXPECT_TRUE(sent.loop);
    EXPECT_EQ(mixer.calls.back(), "Change");

    // A new mixer replaces this one (its voices stop); after a reset the null mixer is back.
    engine::Audio::UseMixer(nullptr);
    EXPECT_EQ(engine::Audio::CurrentMixer().Name(), "null");
    EXPECT_FALSE(source.IsPlaying());
    // Puts a recording mixer back in, so that the reset has something to replace.
    engine::Audio::UseMixer(std::make_unique<RecordingMixer>());
    engine::Runtime::ResetAll();
    EXPECT_EQ(engine::Audio::CurrentMixer().Name(), "null");
}

// [SECTION] Shipped sounds

TEST_F(AudioTest, ShippedRecipesLoadAndPassTheContentCheck) {
    // The check returns the problems it found, so an empty result means that it had no complaints.
    EXPECT_THAT(engine::AudioClips::CheckAll(), testing::IsEmpty());
    for (const char* name :
         {"bgm", "click", "hit", "die", "coin", "victory", "defeat", "upgrade"}) {
        AudioClipPtr clip = engine::AudioClips::Load(std::string("Audios/") + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 0.05) << name;
        float loudest = 0;
        for (float s : clip->Samples()) {
            loudest = std::max(loudest, std::abs(s));
        }
        // The lower bound catches a recipe that renders to near silence, which would still load
        // and have a length.
        EXPECT_GT(loudest, 0.1f) << name;
        EXPECT_LT(loudest, 1.0f) << name;  // no clipping
    }
    // Used without a null check: the ASSERT in the loop leaves the test if this clip fails to
    // load.
    EXPECT_GE(engine::AudioClips::Load("Audios/bgm")->Length(), 4);
}

}  // namespace
