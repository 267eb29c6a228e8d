// MusicManager: the music track, one-shot and looping sounds, the sound switch taken from the
// stored settings, and ButtonSound's clip field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template_loader.h"
#include "game/core/button_sound.h"
#include "game/core/music_manager.h"
#include "support/game_test.h"

namespace {

using engine::AudioSource;
using engine::Object;
using inkhold::MusicManager;

class MusicManagerTest : public testing_support::GameTest {
protected:
    static Object& SoundRoot() { return *MusicManager::Instance().SoundRoot(); }
    static std::vector<Object*> Sounds() { return SoundRoot().GetTransform().Children(); }
    static AudioSource& Bgm() { return *MusicManager::Instance().BGMAudioSource(); }
    static size_t Voices() { return engine::Audio::CurrentMixer().PlayingCount(); }
};

TEST_F(MusicManagerTest, RootsSurviveASceneLoadInTheFrameTheyAreMade) {
    MusicManager::Instance();
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));
    Step();
    Object* bgm = engine::World::Get().Find("BGMAudios");
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->IsPersistent());
    EXPECT_EQ(bgm->GetComponent<AudioSource>(), MusicManager::Instance().BGMAudioSource());
    EXPECT_TRUE(Bgm().loop);
    EXPECT_EQ(engine::World::Get().Find("SoundAudios"), &SoundRoot());
}

TEST_F(MusicManagerTest, AOneShotSoundIsRemovedItsLengthPlusASecondLater) {
    const double length = engine::AudioClips::Load("Audios/click")->Length();
    MusicManager::Instance().PlaySound("click");
    ASSERT_EQ(Sounds().size(), 1u);
    Object& sound = *Sounds()[0];
    EXPECT_EQ(sound.Name(), "click");
    EXPECT_TRUE(sound.GetComponent<AudioSource>()->IsPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "click"), 1);
    engine::Ref<Object> ref(&sound);

    StepSeconds(length + 0.9);
    EXPECT_TRUE(ref.alive());
    EXPECT_FALSE(ref->GetComponent<AudioSource>()->IsPlaying());  // done, not yet removed
    StepSeconds(0.2);
    EXPECT_FALSE(ref.alive());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(MusicManagerTest, AButtonSoundPlaysOnceOnAnObjectNamedAfterItsClip) {
    MusicManager::Instance().PlayButtonSound(engine::AudioClips::Load("Audios/coin"));
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0]->Name(), "coin");
    EXPECT_FALSE(log.Contains("coin"));
    engine::Ref<Object> ref(Sounds()[0]);
    StepSeconds(engine::AudioClips::Load("Audios/coin")->Length() + 1.1);
    EXPECT_FALSE(ref.alive());
}

TEST_F(MusicManagerTest, ALoopPlaysOnceByNameUntilTheLoopsAreStopped) {
    MusicManager& music = MusicManager::Instance();
    music.PlaySoundLoop("hit");
    music.PlaySoundLoop("hit");
    music.PlaySoundLoop("coin");
    ASSERT_EQ(Sounds().size(), 2u);
    engine::Ref<AudioSource> hit(Sounds()[0]->GetComponent<AudioSource>());
    EXPECT_TRUE(hit->loop);
    StepSeconds(3);  // far past the clip's length
    EXPECT_TRUE(hit->IsPlaying());
    EXPECT_EQ(Voices(), 2u);

    music.StopLoopSounds();
    EXPECT_EQ(Voices(), 0u);  // silent at once
    Step();
    EXPECT_FALSE(hit.alive());
    EXPECT_TRUE(Sounds().empty());

    music.StopLoopSounds();  // none left: nothing happens
    music.PlaySoundLoop("hit");
    EXPECT_EQ(Sounds().size(), 1u);  // the list was emptied, so the name plays again
}

TEST_F(MusicManagerTest, PlayingMusicReplacesTheTrackBefore) {
    MusicManager& music = MusicManager::Instance();
    music.PlayBGM("bgm");
    EXPECT_EQ(Bgm().clip, "Audios/bgm");
    EXPECT_TRUE(Bgm().IsPlaying());
    music.PlayBGM("win");
    EXPECT_EQ(Bgm().clip, "Audios/win");
    EXPECT_TRUE(Bgm().IsPlaying());
    EXPECT_EQ(Voices(), 1u);
    music.StopBGM();
    EXPECT_FALSE(Bgm().IsPlaying());
}

TEST_F(MusicManagerTest, TheMusicSwitchStartsAndStopsTheTrack) {
    MusicManager& music = MusicManager::Instance();
    music.ActiveBGM(true);  // no clip yet: nothing to start
    EXPECT_EQ(Voices(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);

    music.ActiveBGM(false);
    music.PlayBGM("bgm");
    EXPECT_FALSE(Bgm().IsPlaying());
    music.ActiveBGM(true);
    EXPECT_TRUE(Bgm().IsPlaying());
    music.ActiveBGM(false);
    EXPECT_FALSE(Bgm().IsPlaying());
}

TEST_F(MusicManagerTest, SoundStoredOffSilencesEverythingFromTheStart) {
    engine::Prefs::SetInt("ActiveSound", 0);
    MusicManager& music = MusicManager::Instance();
    music.PlaySound("click");
    music.PlaySoundLoop("hit");
    music.PlayButtonSound(engine::AudioClips::Load("Audios/click"));
    EXPECT_TRUE(Sounds().empty());
    music.PlayBGM("bgm");
    EXPECT_EQ(Bgm().clip, "Audios/bgm");
    EXPECT_EQ(Voices(), 0u);

    // Later writes of the setting do not reach the manager.
    engine::Prefs::SetInt("ActiveSound", 1);
    music.PlaySound("click");
    EXPECT_TRUE(Sounds().empty());
    // The switch itself does.
    music.ActiveSound(true);
    music.PlaySound("click");
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(MusicManagerTest, SoundsUseTheSoundVolume) {
    MusicManager& music = MusicManager::Instance();
    music.SetSoundVolume(0.25f);
    music.SetBGMVolume(0.5f);
    music.PlaySound("click");
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(Sounds()[0]->GetComponent<AudioSource>()->volume, 0.25f);
    EXPECT_FLOAT_EQ(Bgm().volume, 0.5f);
}

TEST_F(MusicManagerTest, AMissingClipIsLoggedAndMakesNoObject) {
    MusicManager::Instance().PlaySound("nothing_here");
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "nothing_here"), 1);
}

std::unique_ptr<Object> ButtonTemplate(const std::string& sound) {
    auto doc = engine::json::Document::Parse(
        R"({"name": "Button", "components": [{"type": "ButtonSound", "Sound": )" + sound + "}]}",
        "Button.json");
    return engine::BuildTemplate(doc.Root(), "Button.json");
}

TEST_F(MusicManagerTest, ButtonSoundTakesItsClipByResourcePath) {
    std::unique_ptr<Object> button = ButtonTemplate(R"("Audios/click")");
    const engine::AudioClipPtr& sound = button->GetComponent<inkhold::ButtonSound>()->Sound;
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound, engine::AudioClips::Load("Audios/click"));
    EXPECT_EQ(ButtonTemplate("null")->GetComponent<inkhold::ButtonSound>()->Sound, nullptr);
    try {
        ButtonTemplate(R"("Audios/missing")");
        FAIL() << "a missing clip is an error of the template";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Button.json: /components/0/Sound"));
    }
}

}  // namespace
