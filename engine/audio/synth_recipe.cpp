/*
 * Turns a JSON recipe into a checked list of voices, and that list into samples. ParseSynthRecipe
 * reads the recipe's own fields and has readVoice append one SynthVoice per voice, or one per
 * sounding note. RenderSynth then has renderVoice add each voice to a shared mix of doubles, and
 * applies the recipe's gain last. Ranges are checked while reading, not while rendering. Noise
 * comes only from the voices' seeds, so the same recipe gives the same noise each time.
 */
#include "engine/audio/synth_recipe.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/log.h"
#include "engine/scene/fields.h"

namespace engine {
namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kLongestClip = 600;  // seconds
constexpr double kHighestFrequency = 20000;
// In the order of the Waveform values: readVoice casts the index found here to the enum.
constexpr std::string_view kWaveforms[] = {"sine", "square", "triangle", "saw"};

// [SECTION] Reading

double readNumber(json::View v, const ReadContext& ctx, double lowest, double highest) {
    double value = 0;
    FieldCodec<double>::Read(v, value, ctx);
    if (value < lowest || value > highest) {
        ctx.Fail(Str(value, " is out of range (", lowest, " to ", highest, ")"));
    }
    return value;
}

// "A4" is 440 Hz; a sharp (#) or flat (b) may follow the letter; octaves 0 to 9.
std::optional<double> noteFrequency(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    // Semitones count from C, where each octave begins.
    int semitone = kSemitone[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one character, the octave, must be left. The length test comes first, so "C#" fails
    // before a third character is read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') {
        return std::nullopt;
    }
    // Note numbers with A4 at 69: for "A4", 12 * (4 + 1) + 9 = 69, which gives 440 Hz. "C4" is 60,
    // about 261.6 Hz. "Cb4" is 59, the same as "B3".
    int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double readFrequency(json::View v, const ReadContext& ctx) {
    if (v.IsString()) {
        std::optional<double> hz = noteFrequency(v.AsString());
        if (!hz) {
            ctx.Fail("\"" + v.AsString() + "\" is not a note name like \"A4\", \"C#5\" or \"Eb3\"");
        }
        return *hz;
    }
    return readNumber(v, ctx, 1, kHighestFrequency);
}

void requireKnownKeys(json::View v, const ReadContext& ctx, const std::set<std::string_view>& keys,
                      const char* list) {
    // A misspelt field fails here and does not silently leave its default in place.
    v.ForEachMember([&](std::string_view key, json::View) {
        if (!keys.contains(key)) {
            ctx.At(key).Fail(std::string("unknown field (") + list + ")");
        }
    });
}

Envelope readEnvelope(json::View v, const ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected an envelope object, found ") + KindName(v.GetKind()));
    }
    requireKnownKeys(v, ctx, {"attack", "decay", "sustain", "release"},
                     "attack, decay, sustain, release");
    Envelope envelope;
    // A missing key leaves the Envelope's own default.
    auto read = [&](const char* key, double& out, double highest) {
        if (std::optional<json::View> value = v.Find(key)) {
            out = readNumber(*value, ctx.At(key), 0, highest);
        }
    };
    read("attack", envelope.attack, kLongestClip);
    read("decay", envelope.decay, kLongestClip);
    read("sustain", envelope.sustain, 1);
    read("release", envelope.release, kLongestClip);
    return envelope;
}

// One voice of the file, which is one SynthVoice or, with "notes", one per note.
void readVoice(json::View v, const ReadContext& ctx, const SynthRecipe& recipe, uint32_t index,
               std::vector<SynthVoice>& out) {
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected a voice object, found ") + KindName(v.GetKind()));
    }
    requireKnownKeys(v, ctx,
                     {"type", "waveform", "frequency", "slideTo", "notes", "step", "start",
                      "length", "gain", "envelope", "seed"},
                     "type, waveform, frequency, slideTo, notes, step, start, length, gain, "
                     "envelope, seed");
    SynthVoice voice;
    // Differs from voice to voice, so two noise voices without a "seed" do not start from the same
    // state.
    voice.seed = index + 1;
    std::optional<json::View> type = v.Find("type");
    if (!type || !type->IsString() || (type->AsString() != "tone" && type->AsString() != "noise")) {
        ctx.At("type").Fail("expected \"tone\" or \"noise\"");
    }
    voice.noise = type->AsString() == "noise";
    if (std::optional<json::View> waveform = v.Find("waveform")) {
        if (voice.noise) {
            ctx.At("waveform").Fail("a noise voice has no waveform");
        }
        std::string name = waveform->IsString() ? waveform->AsString() : "";
        auto it = std::find(std::begin(kWaveforms), std::end(kWaveforms), name);
        if (it == std::end(kWaveforms)) {
            ctx.At("waveform")
                .Fail("unknown waveform " + waveform->Dump() + " (sine, square, triangle, saw)");
        }
        voice.waveform = static_cast<Waveform>(it - std::begin(kWaveforms));
    }
    // 0 marks noise that takes a new value at every frame; a tone without a frequency is an A4.
    voice.frequency = voice.noise ? 0 : 440;
    if (std::optional<json::View> frequency = v.Find("frequency")) {
        voice.frequency = readFrequency(*frequency, ctx.At("frequency"));
    }
    if (std::optional<json::View> slide = v.Find("slideTo")) {
        voice.slideTo = readFrequency(*slide, ctx.At("slideTo"));
    }
    if (std::optional<json::View> start = v.Find("start")) {
        voice.start = readNumber(*start, ctx.At("start"), 0, recipe.length);
    }
    // By default the voice is held to the end of the recipe: a start at 0.25 in a recipe of 1
    // second leaves 0.75. An explicit length may run past the end; renderVoice then cuts it off or
    // wraps it.
    voice.length = recipe.length - voice.start;
    if (std::optional<json::View> length = v.Find("length")) {
        voice.length = readNumber(*length, ctx.At("length"), 0, kLongestClip);
    }
    if (std::optional<json::View> gain = v.Find("gain")) {
        voice.gain = readNumber(*gain, ctx.At("gain"), 0, 4);
    }
    if (std::optional<json::View> envelope = v.Find("envelope")) {
        voice.envelope = readEnvelope(*envelope, ctx.At("envelope"));
    }
    if (std::optional<json::View> seed = v.Find("seed")) {
        // The upper limit is the largest uint32_t, so the cast cannot overflow; a fraction is
        // dropped.
        voice.seed = static_cast<uint32_t>(readNumber(*seed, ctx.At("seed"), 0, 4294967295.0));
    }

    std::optional<json::View> notes = v.Find("notes");
    std::optional<json::View> step = v.Find("step");
    if (!notes) {
        if (step) {
            ctx.At("step").Fail("\"step\" goes with \"notes\"");
        }
        // A glide multiplies the frequency, so it has no meaning from 0.
        if (voice.noise && voice.slideTo > 0 && voice.frequency <= 0) {
            ctx.At("slideTo").Fail("a noise voice slides from a \"frequency\"");
        }
        out.push_back(voice);
        return;
    }
    ReadContext at = ctx.At("notes");
    if (voice.noise) {
        at.Fail("a noise voice plays no notes");
    }
    if (v.Find("frequency") || v.Find("slideTo") || v.Find("length")) {
        at.Fail("a voice with notes takes its frequencies from them and its lengths from \"step\"");
    }
    if (!step) {
        ctx.Fail("a voice with \"notes\" needs \"step\", the seconds per note");
    }
    const double seconds = readNumber(*step, ctx.At("step"), 0.001, kLongestClip);
    if (!notes->IsArray()) {
        at.Fail(std::string("expected a list of note names, frequencies or \"-\", found ") +
                KindName(notes->GetKind()));
    }
    for (size_t i = 0; i < notes->Size(); ++i) {
        json::View note = (*notes)[i];
        // A rest adds no voice but still uses up its step. With start 0.5 and step 0.25, "C4",
        // "-", "E4" sound at 0.5 and 1.0.
        if (note.IsString() && note.AsString() == "-") {
            continue;
        }
        // Each note copies the voice with its waveform, gain and envelope, so the envelope starts
        // afresh on every note.
        SynthVoice played = voice;
        played.frequency = readFrequency(note, at.At(i));
        played.start = voice.start + seconds * static_cast<double>(i);
        played.length = seconds;
        played.seed = voice.seed + static_cast<uint32_t>(i);
        out.push_back(played);
    }
}

// [SECTION] Rendering

double envelopeLevel(const Envelope& e, double held, double t) {
    // The level while held. With attack 0.1, decay 0.1 and sustain 0.5, the level at 0.15 is 1 -
    // 0.5 * 0.05 / 0.1 = 0.75. An attack or decay of 0 skips its branch, so neither division is by
    // zero.
    auto heldLevel = [&e](double at) {
        if (at < e.attack) {
            return at / e.attack;
        }
        if (at < e.attack + e.decay) {
            return 1 - (1 - e.sustain) * (at - e.attack) / e.decay;
        }
        return e.sustain;
    };
    if (t < held) {
        return heldLevel(t);
    }
    if (e.release <= 0) {
        return 0;
    }
    // The release falls from the level reached when the hold ended, which may be mid-attack, so
    // the sound does not jump to the sustain level first.
    return heldLevel(held) * std::max(0.0, 1 - (t - held) / e.release);
}

// Expects a phase from 0 up to 1, one cycle, and gives -1..1.
double waveAt(Waveform waveform, double phase) {
    switch (waveform) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Square:
            return phase < 0.5 ? 1 : -1;
        case Waveform::Triangle:
            // Starts at its peak: 1 at phase 0, 0 at 0.25 and -1 at 0.5.
            return 4 * std::abs(phase - 0.5) - 1;
        case Waveform::Saw:
            return 2 * phase - 1;
    }
    return 0;
}

// A linear congruential generator: enough for noise and the same everywhere.
struct NoiseSource {
    uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits, 0 to 16777215, are scaled to 0..2 and shifted, so values run from -1
        // to just below 1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1;
    }
};

// Adds to what is already in the mix, so voices may overlap. The voice sounds for its held length
// plus the envelope's release.
void renderVoice(const SynthVoice& voice, const SynthRecipe& recipe, std::vector<double>& mix) {
    const double rate = recipe.sampleRate;
    const auto first = static_cast<size_t>(std::llround(voice.start * rate));
    const auto sounding =
        static_cast<size_t>(std::ceil((voice.length + voice.envelope.release) * rate));
    // At least one frame, so that a length of 0 does not divide by zero in the glide.
    const auto heldFrames = static_cast<size_t>(std::max(1.0, voice.length * rate));
    // The frequency glides geometrically (even in pitch) over the held part.
    const double glide =
        voice.slideTo > 0 && voice.frequency > 0
            ? std::pow(voice.slideTo / voice.frequency, 1.0 / static_cast<double>(heldFrames))
            : 1;
    // Changes frame by frame in a glide. From 440 to 880 Hz it passes about 622 Hz halfway, half
    // an octave up.
    double frequency = voice.frequency;
    double phase = 0;
    NoiseSource noise{voice.seed};
    double held = noise.Next();
    for (size_t n = 0; n < sounding; ++n) {
        size_t index = first + n;
        if (index >= mix.size()) {
            if (!recipe.loop) {
                break;
            }
            // In a looping recipe the tail goes on at the beginning, so it is heard across the
            // seam. In a mix of 8000 frames, index 8000 lands on frame 0.
            index %= mix.size();
        }
        double sample;
        if (voice.noise) {
            if (frequency <= 0) {
                held = noise.Next();
            } else if ((phase += frequency / rate) >= 1) {
                phase -= std::floor(phase);
                held = noise.Next();
            }
            sample = held;
        } else {
            sample = waveAt(voice.waveform, phase);
            // The phase is summed step by step, not worked out from the time, so the wave stays
            // unbroken while the frequency glides.
            phase += frequency / rate;
            phase -= std::floor(phase);
        }
        mix[index] += sample * voice.gain * envelopeLevel(voice.envelope, voice.length, n / rate);
        // The release keeps the frequency reached at the end of the held part.
        if (n < heldFrames) {
            frequency *= glide;
        }
    }
}
}  // namespace

SynthRecipe ParseSynthRecipe(json::View root, const std::string& file) {
    std::vector<ReferenceFixup> unused;
    ReadContext ctx{file, "", unused};
    if (!root.IsObject()) {
        ctx.Fail(std::string("expected a recipe object, found ") + KindName(root.GetKind()));
    }
    requireKnownKeys(root, ctx, {"sampleRate", "length", "gain", "loop", "voices"},
                     "sampleRate, length, gain, loop, voices");
    SynthRecipe recipe;
    if (std::optional<json::View> rate = root.Find("sampleRate")) {
        // A fraction is dropped: 22050.5 becomes 22050.
        recipe.sampleRate = static_cast<int>(readNumber(*rate, ctx.At("sampleRate"), 8000, 96000));
    }
    std::optional<json::View> length = root.Find("length");
    if (!length) {
        ctx.Fail("a recipe needs \"length\", its seconds");
    }
    // Read before the voices, since it limits their "start" and sets their default length.
    recipe.length = readNumber(*length, ctx.At("length"), 0.001, kLongestClip);
    if (std::optional<json::View> gain = root.Find("gain")) {
        recipe.gain = readNumber(*gain, ctx.At("gain"), 0, 4);
    }
    if (std::optional<json::View> loop = root.Find("loop")) {
        FieldCodec<bool>::Read(*loop, recipe.loop, ctx.At("loop"));
    }
    std::optional<json::View> voices = root.Find("voices");
    if (!voices || !voices->IsArray() || voices->Size() == 0) {
        ctx.At("voices").Fail("expected a list of one or more voices");
    }
    for (size_t i = 0; i < voices->Size(); ++i) {
        readVoice((*voices)[i], ctx.At("voices").At(i), recipe, static_cast<uint32_t>(i),
                  recipe.voices);
    }
    return recipe;
}

std::vector<float> RenderSynth(const SynthRecipe& recipe) {
    const auto frames = static_cast<size_t>(std::llround(recipe.length * recipe.sampleRate));
    // At least one frame even if the result is empty, since wrapping a looping voice divides by
    // the mix's size.
    std::vector<double> mix(std::max<size_t>(frames, 1), 0.0);
    for (const SynthVoice& voice : recipe.voices) {
        renderVoice(voice, recipe, mix);
    }
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Clamped only after the gain, so voices that add up to 1.6 come through a gain of 0.5 as
        // 0.8, not cut off.
        samples[i] = static_cast<float>(std::clamp(mix[i] * recipe.gain, -1.0, 1.0));
    }
    return samples;
}

}  // namespace engine
