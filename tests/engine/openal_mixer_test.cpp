// The OpenAL back end on OpenAL Soft's silent "null" device (so no speakers are needed), and the
// fall back to the null mixer when no device opens: the same voices and times either way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/audio_clips.h"
#include "engine/audio/openal/openal_mixer.h"
#include "support/engine_test.h"

namespace {

class OpenAlMixerTest : public testing_support::EngineTest {
protected:
    // OpenAL Soft reads its back ends from this variable when the first device opens.
    static std::unique_ptr<engine::Mixer> OpenWithDrivers(const char* drivers) {
        setenv("ALSOFT_DRIVERS", drivers, 1);
        std::unique_ptr<engine::Mixer> mixer = engine::OpenAudioDevice();
        unsetenv("ALSOFT_DRIVERS");
        return mixer;
    }
};

TEST_F(OpenAlMixerTest, ShippedClipsPlayLoopAndStopOnADevice) {
    std::unique_ptr<engine::Mixer> mixer = OpenWithDrivers("null");
    ASSERT_EQ(mixer->Name(), "openal");
    engine::AudioClipPtr hit = engine::AudioClips::Load("Audios/hit");
    ASSERT_NE(hit, nullptr);
    mixer->Start(1, hit, {.loop = false, .volume = 0.5f, .pitch = 1});
    mixer->Start(2, hit, {.loop = true, .volume = 1, .pitch = 2});
    EXPECT_EQ(mixer->PlayingCount(), 2u);
    mixer->Advance(hit->Length() + 0.1);
    EXPECT_FALSE(mixer->IsPlaying(1));
    EXPECT_TRUE(mixer->IsPlaying(2));  // looping
    mixer->Change(2, {.loop = true, .volume = 0.2f, .pitch = 1});
    mixer->Stop(2);
    EXPECT_EQ(mixer->PlayingCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0);
}

TEST_F(OpenAlMixerTest, WithoutADeviceTheGameRunsSilentWithoutErrors) {
    // OpenAL Soft picks its back ends once per process, so this runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto openWithoutDevice = [this] {
        std::unique_ptr<engine::Mixer> mixer = OpenWithDrivers("no-such-backend");
        mixer->Start(1, engine::AudioClips::Load("Audios/hit"), {});
        bool silentButTimed = mixer->Name() == "null" && mixer->IsPlaying(1);
        bool warnedOnly = log.Count(engine::LogLevel::Error, "") == 0 &&
                          log.Count(engine::LogLevel::Warning, "no audio device") == 1;
        std::exit(silentButTimed && warnedOnly ? 0 : 1);
    };
    EXPECT_EXIT(openWithoutDevice(), testing::ExitedWithCode(0), "");
}

}  // namespace
