// What the player hears and feels: each scene's music, the clicks of the screens' buttons, the hit
// and death sounds of the pooled effects and the win and lose stings, all played through
// MusicManager so that the settings screen's sound switch silences them and brings them back; and
// the vibration switch over the pulses of deaths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/host/recording_services.h"
#include "engine/host/services.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/battle/base_unit.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"
#include "game/battle_fixture.h"
#include "game/core/button_sound.h"
#include "game/core/click_sound.h"
#include "game/core/config.h"
#include "game/core/effect_pool.h"
#include "game/core/music_manager.h"
#include "game/ui/ui_manager.h"
#include "game/widgets/click_listener.h"
#include "game/widgets/toggle_listener.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace {

using engine::AudioSource;
using engine::Object;
using inkhold::MusicManager;
using inkhold::UIManager;
namespace ui = testing_support::ui;

// Plays through scenes, screens and battles and checks what can be heard by asking the music
// source, the children of the sound root and the mixer. StartGame takes the full path from the
// first scene, while Open shows a single screen on top of whatever scene is loaded. Sounds linger
// over several frames, so a test either lets time pass until an earlier sound has ended or expects
// it in the list. The derived fixtures add a started level with a cleared log, and pooled effects
// as parameters.
class SoundTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        inkhold::Config::Instance().LoadAll();
    }
    // The game from its first scene to the main screen, as on a start of the app.
    Object& StartGame() {
        // EXPECT is used because a fatal ASSERT returns without a value and so cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(engine::Scenes::LoadNow("Entry"));
        // Long enough for the first scene's delayed call, due after 0.2 s, to bring up the main
        // scene.
        StepSeconds(0.5);
        EXPECT_EQ(engine::Scenes::ActiveName(), "Main");
        return *UIManager::Instance().GetUITrans("MainUI");
    }
    Object& Open(const std::string& name) {
        UIManager::Instance().Open(name, {});
        Step();
        return *UIManager::Instance().GetUITrans(name);
    }
    static AudioSource& Music() { return *MusicManager::Instance().BGMAudioSource(); }
    // The one-shot and looping sounds that are heard now, by name, in the order they started.
    static std::vector<std::string> Heard() {
        // Only children of the sound root are looked at, so the music does not appear in this
        // list. Children whose source has stopped are passed over, and the same name appears twice
        // when two such sounds overlap.
        std::vector<std::string> names;
        for (Object* sound : MusicManager::Instance().SoundRoot()->GetTransform().Children()) {
            auto* source = sound->GetComponent<AudioSource>();
            if (source != nullptr && source->IsPlaying()) {
                names.push_back(sound->Name());
            }
        }
        return names;
    }
    // Asks the mixer instead of the sources, so a count of zero also rules out music and anything
    // played from outside the sound root.
    static size_t Voices() { return engine::Audio::CurrentMixer().PlayingCount(); }
};

TEST_F(SoundTest, TheMainSceneAndTheBattlePlayTheirMusic) {
    Object& main = StartGame();
    EXPECT_EQ(Music().clip, "Audios/bgm");
    EXPECT_TRUE(Music().IsPlaying());

    ui::Click(main, "StartGameBtn");
    StepSeconds(0.5);
    ASSERT_EQ(engine::Scenes::ActiveName(), "Scene1");
    EXPECT_EQ(Music().clip, "Audios/bgm_battle");
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(SoundTest, TheNextBattleSceneCarriesTheBattleMusicOn) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
    StepSeconds(1);
    // The position check below means something only if this clip is already the one playing.
    ASSERT_EQ(Music().clip, "Audios/bgm_battle");
    ASSERT_TRUE(engine::Scenes::LoadNow("Scene2"));
    Step();
    EXPECT_TRUE(Music().IsPlaying());
    // About 1 s has been played by now. A restart would leave the position near a single frame,
    // roughly 0.02 s, so 0.9 separates the two clearly.
    EXPECT_GT(Music().PlaybackTime(), 0.9);  // not started over
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));
    Step();
    EXPECT_EQ(Music().clip, "Audios/bgm");
    // Here the clip changes, so playback must begin anew: one frame after the load the position is
    // still close to zero.
    EXPECT_LT(Music().PlaybackTime(), 0.1);
}

TEST_F(SoundTest, MusicStoredOffIsSetButNotHeard) {
    engine::Prefs::SetInt("ActiveSound", 0);
    StartGame();
    // The clip is set even with the sound off, so that switching it on later has something to
    // play.
    EXPECT_EQ(Music().clip, "Audios/bgm");
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(Voices(), 0u);
}

TEST_F(SoundTest, AButtonClickPlaysTheButtonsClip) {
    Object& main = StartGame();
    ui::Click(main, "InkPanel/InkUpgradeBtn");
    EXPECT_THAT(Heard(), testing::ElementsAre("upgrade"));
    // Without this pause the next list would still hold "upgrade" next to "click".
    StepSeconds(0.7);  // the upgrade sound is over
    ui::Click(main, "Top/SettingBtn");
    EXPECT_THAT(Heard(), testing::ElementsAre("click"));
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("SettingUI"));  // the button still works
}

// Every button and toggle that a screen listens to also sounds when clicked.
TEST_F(SoundTest, EveryButtonOfEveryScreenHasItsSound) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    for (const char* name :
         {"MainUI", "SettingUI", "TestMaxLevelUI", "GameUI", "WinUI", "LoseUI"}) {
        SCOPED_TRACE(name);
        Object& screen = Open(name);
        std::vector<Object*> buttons;
        // Inactive children are included, so buttons hidden when the screen opens are checked as
        // well.
        for (auto* listener :
             screen.GetComponentsInChildren<inkhold::ClickListener>(engine::Inactive::Include)) {
            buttons.push_back(&listener->Owner());
        }
        for (auto* listener :
             screen.GetComponentsInChildren<inkhold::ToggleListener>(engine::Inactive::Include)) {
            buttons.push_back(&listener->Owner());
        }
        EXPECT_FALSE(buttons.empty());
        for (Object* button : buttons) {
            SCOPED_TRACE(button->Name());
            EXPECT_NE(button->GetComponent<inkhold::ClickSound>(), nullptr);
            auto* sound = button->GetComponent<inkhold::ButtonSound>();
            // Fatal because the next line reads through the pointer; the traces name the screen
            // and button at fault.
            ASSERT_NE(sound, nullptr);
            EXPECT_NE(sound->Sound, nullptr);
        }
    }
}

TEST_F(SoundTest, AClickSoundWithoutItsButtonSoundIsAnAuthoringError) {
    // Built by hand rather than taken from a screen, since the test needs a button with ClickSound
    // and no ButtonSound. The image is made a raycast target so that the click can land on it.
    Object& canvas = ui::MakeCanvas();
    Object& button = ui::MakeRect("Mute", canvas, {0, 0}, {200, 100});
    button.AddComponent<engine::Image>()->raycastTarget = true;
    button.AddComponent<inkhold::ClickSound>();
    ui::Click(button);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ClickSound on \"Mute\" has no ButtonSound"), 1);
    EXPECT_TRUE(Heard().empty());
}

// One pooled effect as a row of data: the sound's name and the pool's methods for taking and
// returning it. Pointers to members let one test body serve both kinds.
struct PooledEffect {
    const char* sound;
    engine::Transform* (inkhold::EffectPool::*get)();
    void (inkhold::EffectPool::*giveBack)(engine::Transform*);
};

class EffectSoundTest : public SoundTest, public testing::WithParamInterface<PooledEffect> {};

TEST_P(EffectSoundTest, AnEffectSoundsEveryTimeItIsHandedOut) {
    inkhold::EffectPool& pool = inkhold::EffectPool::Instance();
    // The brackets around pool.*get are required, because the call would otherwise bind before the
    // member pointer is applied.
    engine::Transform* first = (pool.*GetParam().get)();
    EXPECT_THAT(Heard(), testing::ElementsAre(GetParam().sound));
    (pool.*GetParam().giveBack)(first);
    // The object just returned is the one that waits idle, so the pool has to hand it out again
    // instead of making another.
    engine::Transform* again = (pool.*GetParam().get)();
    EXPECT_EQ(again, first);  // the same object, re-enabled
    // No time passes between the two, so the first sound is still playing and the list holds the
    // name twice. A sound tied only to the creation of the object would appear once.
    EXPECT_THAT(Heard(), testing::ElementsAre(GetParam().sound, GetParam().sound));
}

// Adding a row here is enough to put another pooled effect with the same pair of methods through
// the test.
INSTANTIATE_TEST_SUITE_P(HitAndDeath, EffectSoundTest,
                         testing::Values(PooledEffect{"hit", &inkhold::EffectPool::GetHitEffect,
                                                      &inkhold::EffectPool::ReturnHitEffect},
                                         PooledEffect{"die", &inkhold::EffectPool::GetDieEffect,
                                                      &inkhold::EffectPool::ReturnDieEffect}));

TEST_F(SoundTest, TheEndScreensOpenWithTheirStings) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    Open("WinUI");
    EXPECT_THAT(Heard(), testing::ElementsAre("victory"));
    UIManager::Instance().Close("WinUI", {});
    // Lets the win sting run out, since the exact list below would otherwise contain both.
    StepSeconds(2);
    Open("LoseUI");
    EXPECT_THAT(Heard(), testing::ElementsAre("defeat"));
}

// The stings have names of their own: the debug log's "win" and "lose" are the registry's and
// the castle's alone, one line for one win and for one fall.
class StingLogTest : public SoundTest {
protected:
    // Leaves the game in Scene1 with enemies registered and an empty log. The log is cleared last,
    // so LinesOf counts only what the test itself causes.
    void StartLevel() {
        ui::Click(StartGame(), "StartGameBtn");
        StepSeconds(0.5);
        ASSERT_EQ(engine::Scenes::ActiveName(), "Scene1");
        ASSERT_FALSE(inkhold::UnitManager::Instance().EnemyUnits.empty());
        log.Clear();
    }
    // Compares the whole line, so "win" does not count a longer line that merely contains the
    // word.
    int LinesOf(const std::string& text) {
        return static_cast<int>(
            std::count_if(log.Lines().begin(), log.Lines().end(),
                          [&](const engine::LogLine& line) { return line.text == text; }));
    }
};

TEST_F(StingLogTest, OneWinWritesWinOnce) {
    StartLevel();
    // The pointers are collected first because a death may change the registry, which would upset
    // a loop running over it.
    std::vector<inkhold::BaseUnit*> enemies;
    for (auto& [id, unit] : inkhold::UnitManager::Instance().EnemyUnits) {
        enemies.push_back(unit.get());
    }
    for (inkhold::BaseUnit* enemy : enemies) {
        enemy->OnDead();
    }
    // The win screen does not open with the last death, so the test gives it a little over a
    // second.
    StepSeconds(1.1);
    ASSERT_TRUE(UIManager::Instance().IsUIOpened("WinUI"));
    // Contains rather than an exact list, since other sounds of the battle may still be playing.
    EXPECT_THAT(Heard(), testing::Contains("victory"));
    EXPECT_EQ(LinesOf("win"), 1);
    EXPECT_EQ(LinesOf("lose"), 0);
}

TEST_F(StingLogTest, OneFallWritesLoseOnce) {
    StartLevel();
    ASSERT_TRUE(inkhold::Castal::Instance);
    // A single blow meant to exceed whatever hit points the level gives it; one step later the
    // lose screen must be open.
    inkhold::Castal::Instance->OnDamage(1e6f);
    Step();
    ASSERT_TRUE(UIManager::Instance().IsUIOpened("LoseUI"));
    EXPECT_THAT(Heard(), testing::Contains("defeat"));
    EXPECT_EQ(LinesOf("lose"), 1);
    EXPECT_EQ(LinesOf("win"), 0);
}

TEST_F(SoundTest, SoundOffOnTheSettingsScreenSilencesEverythingAndOnBringsItBack) {
    Object& main = StartGame();
    // A loop does not end by itself, so it is certain to be playing when the switch is turned off.
    MusicManager::Instance().PlaySoundLoop("coin");
    ui::Click(main, "Top/SettingBtn");
    Object& settings = *UIManager::Instance().GetUITrans("SettingUI");
    StepSeconds(0.2);

    ui::Click(settings, "Panel/SoundToggle");
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_TRUE(Heard().empty());  // the loop stopped, and the toggle's own click is not heard
    ui::Click(settings, "Panel/ShakeToggle");
    // Requests made while the sound is off must leave nothing behind, neither now nor as a sound
    // that starts once the switch is back on.
    MusicManager::Instance().PlaySound("hit");
    MusicManager::Instance().PlaySoundLoop("coin");
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(Voices(), 0u);

    ui::Click(settings, "Panel/SoundToggle");
    EXPECT_EQ(Music().clip, "Audios/bgm");
    EXPECT_TRUE(Music().IsPlaying());
    // The toggle's own click is heard because the switch takes effect before the click is played.
    // The loops asked for earlier do not come back; only the music resumes by itself.
    EXPECT_THAT(Heard(), testing::ElementsAre("click"));
    MusicManager::Instance().PlaySound("hit");
    EXPECT_THAT(Heard(), testing::ElementsAre("click", "hit"));
}

TEST_F(SoundTest, SoundStoredOffComesBackWhenSwitchedOn) {
    engine::Prefs::SetInt("ActiveSound", 0);
    Object& main = StartGame();
    ui::Click(main, "Top/SettingBtn");
    EXPECT_TRUE(Heard().empty());
    Object& settings = *UIManager::Instance().GetUITrans("SettingUI");
    // A click flips the toggle, so it must be off beforehand or the click would turn the sound off
    // instead.
    ASSERT_FALSE(ui::Find(settings, "Panel/SoundToggle")->GetComponent<engine::Toggle>()->IsOn());
    ui::Click(settings, "Panel/SoundToggle");
    EXPECT_EQ(engine::Prefs::GetInt("ActiveSound", 0), 1);
    EXPECT_TRUE(Music().IsPlaying());
    // Nothing was heard when the settings opened, so this click is the first sound of the run.
    EXPECT_THAT(Heard(), testing::ElementsAre("click"));
}

class VibrationTest : public testing_support::BattleTest {};

// The switch is read at every death, so a change takes effect with the next one.
TEST_F(VibrationTest, DeathsPulseOnlyWhileVibrationIsOn) {
    struct Case {
        int stored;  // -1: never stored
        size_t pulses;
    };
    // The row that stores nothing must stay first, because every later row writes the key and none
    // removes it. A missing key counts as on, and a stored 2 counts as off just like 0.
    const Case cases[] = {{-1, 1}, {0, 0}, {1, 1}, {2, 0}, {1, 1}};
    size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored >= 0) {
            engine::Prefs::SetInt("ActiveShake", c.stored);
        }
        // Each row gets a fresh unit, since the one before it is dead and one death should be
        // measured at a time.
        inkhold::BaseUnit& unit = Make(true, inkhold::UnitType::Knight, {0, 0, 0});
        unit.OnDamage(kHP);
        ASSERT_EQ(unit.CurState, inkhold::UnitState::Dead);
        // The recorded pulses add up over the whole test, so the growth since the last row is
        // compared: the totals run 1, 1, 2, 2, 3 and give 1, 0, 1, 0, 1.
        EXPECT_EQ(Pulses().size() - before, c.pulses);
        before = Pulses().size();
    }
}

}  // namespace
