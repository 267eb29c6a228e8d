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
    // The sound objects in use: idle one-shot objects wait inactive under the root.
    static std::vector<Object*> Sounds() {
        std::vector<Object*> active;
        for (Object* sound : SoundRoot().GetTransform().Children()) {
            if (sound->ActiveSelf()) {
                active.push_back(sound);
            }
        }
        return active;
    }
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

TEST_F(MusicManagerTest, AOneShotSoundIsTakenBackItsLengthPlusASecondLaterAndPlayedAgain) {
    MusicManager& music = MusicManager::Instance();
    const double length = engine::AudioClips::Load("Audios/click")->Length();
    music.PlaySound("click");
    ASSERT_EQ(Sounds().size(), 1u);
    Object& sound = *Sounds()[0];
    EXPECT_EQ(sound.Name(), "click");
    EXPECT_TRUE(sound.GetComponent<AudioSource>()->IsPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "click"), 1);
    engine::Ref<Object> ref(&sound);

    StepSeconds(length + 0.9);
    EXPECT_TRUE(ref->ActiveSelf());
    EXPECT_FALSE(ref->GetComponent<AudioSource>()->IsPlaying());  // done, not yet taken back
    StepSeconds(0.2);
    ASSERT_TRUE(ref.alive());
    EXPECT_FALSE(ref->ActiveSelf());
    EXPECT_EQ(ref->Parent(), nullptr);  // waits at the top level of the scene
    EXPECT_TRUE(Sounds().empty());

    // The idle object of that name plays the next one, last among the sounds, at the volume
    // of now; a sound of another name gets an object of its own.
    music.PlaySound("coin");
    music.SetSoundVolume(0.5f);
    music.PlaySound("click");
    EXPECT_EQ(SoundRoot().GetTransform().Children().size(), 2u);
    ASSERT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(Sounds()[0]->Name(), "coin");
    EXPECT_EQ(Sounds()[1], ref.get());
    EXPECT_TRUE(ref->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_FLOAT_EQ(ref->GetComponent<AudioSource>()->volume, 0.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "click"), 2);
    StepSeconds(length + 0.9);
    EXPECT_TRUE(ref->ActiveSelf());  // kept its full time again
}

TEST_F(MusicManagerTest, SoundsPlayedAtOnceEachHaveAnObjectAndAllAreReused) {
    MusicManager& music = MusicManager::Instance();
    for (int i = 0; i < 3; ++i) {
        music.PlaySound("hit");
    }
    ASSERT_EQ(Sounds().size(), 3u);
    EXPECT_EQ(Voices(), 3u);
    StepSeconds(engine::AudioClips::Load("Audios/hit")->Length() + 1.1);
    EXPECT_TRUE(Sounds().empty());
    for (int i = 0; i < 4; ++i) {
        music.PlaySound("hit");
    }
    EXPECT_EQ(Sounds().size(), 4u);
    EXPECT_EQ(SoundRoot().GetTransform().Children().size(), 4u);  // three again, one new
}

// A battle's hits play hundreds of one sound at once: past a few dozen, running out of idle
// objects makes half as many again, idle and silent, so that the next peaks reuse them.
TEST_F(MusicManagerTest, ManyOfOneSoundAtOnceMakeIdleObjectsInSteps) {
    MusicManager& music = MusicManager::Instance();
    for (int i = 0; i < 33; ++i) {
        music.PlaySound("hit");
    }
    EXPECT_EQ(Sounds().size(), 33u);
    EXPECT_EQ(Voices(), 33u);  // the idle ones are silent
    const size_t objects = engine::World::Get().ObjectCount();
    for (int i = 0; i < 16; ++i) {
        music.PlaySound("hit");
    }
    EXPECT_EQ(Sounds().size(), 49u);
    EXPECT_EQ(Voices(), 49u);
    EXPECT_EQ(engine::World::Get().ObjectCount(), objects);
}

TEST_F(MusicManagerTest, IdleSoundObjectsGoWithTheirSceneWhilePlayingOnesStay) {
    MusicManager& music = MusicManager::Instance();
    const double length = engine::AudioClips::Load("Audios/hit")->Length();
    music.PlaySound("hit");
    engine::Ref<Object> idle(Sounds()[0]);
    StepSeconds(length + 1.1);
    ASSERT_FALSE(idle->ActiveSelf());
    music.PlaySound("coin");
    music.PlaySound("hit");  // takes the idle one
    engine::Ref<Object> playing(Sounds()[1]);
    EXPECT_EQ(playing, idle);
    music.PlaySound("hit");
    engine::Ref<Object> second(Sounds()[2]);
    StepSeconds(length + 1.1);  // both "hit" objects are idle again
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));
    Step();
    EXPECT_FALSE(idle.alive());
    EXPECT_FALSE(second.alive());
    music.PlaySound("hit");  // a new object: the idle ones went with the scene
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().back()->Name(), "hit");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(MusicManagerTest, AButtonSoundPlaysOnceOnAnObjectNamedAfterItsClip) {
    MusicManager::Instance().PlayButtonSound(engine::AudioClips::Load("Audios/coin"));
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0]->Name(), "coin");
    EXPECT_FALSE(log.Contains("coin"));
    engine::Ref<Object> ref(Sounds()[0]);
    StepSeconds(engine::AudioClips::Load("Audios/coin")->Length() + 1.1);
    EXPECT_TRUE(Sounds().empty());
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
    music.PlayBGM("victory");
    EXPECT_EQ(Bgm().clip, "Audios/victory");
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
