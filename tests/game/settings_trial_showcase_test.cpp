// The settings switches, the max-level trial offer and the main scene's showcase of units.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/host/recording_services.h"
#include "engine/host/services.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scenes.h"
#include "engine/ui/toggle.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/ui/main_scene_showcase.h"
#include "game/ui/setting_ui.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace {

using inkhold::UIManager;
namespace ui = testing_support::ui;

// Drives the menu screens through the real UI manager and simulated clicks, then reads the results
// from stored preferences, reported events, open screens and scene objects. Every test starts from
// the loaded configuration and the Entry scene, and those that need the main scene load it
// themselves. Advertisement requests stay pending until a test answers them, so it decides both
// the moment and the result. State changes are mostly checked after a step, because screens and
// models may follow only with the next frame.
class MenuScreensTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        inkhold::Config::Instance().LoadAll();
        ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
        // Names the object and method that receive the answer to a reward video request;
        // AnswerPending relies on this having been set up first.
        Host().ExpectAnswer("ShowRewardVideo", "AdsManager", "OnRewardVideoFinish");
    }
    // Steps one frame after opening so the screen has settled before it is used. The result is
    // dereferenced unchecked, so the name must be that of a screen that opens.
    engine::Object& Open(const std::string& name) {
        UIManager::Instance().Open(name, {});
        Step();
        return *UIManager::Instance().GetUITrans(name);
    }
    engine::Toggle& ToggleAt(engine::Object& screen, const char* path) {
        return *ui::Find(screen, path)->GetComponent<engine::Toggle>();
    }
};

TEST_F(MenuScreensTest, SwitchesStartOnAndOpeningWritesNothing) {
    engine::Object& settings = Open("SettingUI");
    EXPECT_TRUE(ToggleAt(settings, "Panel/ShakeToggle").IsOn());
    EXPECT_TRUE(ToggleAt(settings, "Panel/SoundToggle").IsOn());
    ui::Click(*ui::Find(settings, "Panel/ReturnBtn"));
    Step();
    EXPECT_FALSE(UIManager::Instance().IsUIOpened("SettingUI"));
    // Checked after closing, so neither opening nor leaving the screen may store a value. Both
    // switches show as on purely from the missing keys.
    EXPECT_FALSE(engine::Prefs::HasKey("ActiveShake"));
    EXPECT_FALSE(engine::Prefs::HasKey("ActiveSound"));
}

TEST_F(MenuScreensTest, SwitchingSoundAndVibrationStoresThem) {
    // Stored before the screen opens, because the switch takes its position from the preference at
    // that time.
    engine::Prefs::SetInt("ActiveShake", 0);
    engine::Object& settings = Open("SettingUI");
    EXPECT_FALSE(ToggleAt(settings, "Panel/ShakeToggle").IsOn());
    ui::Click(*ui::Find(settings, "Panel/SoundToggle"));
    // The fallback is the opposite of the expected value here and below, so a key that was never
    // written fails the check instead of passing by default.
    EXPECT_EQ(engine::Prefs::GetInt("ActiveSound", 1), 0);
    ui::Click(*ui::Find(settings, "Panel/SoundToggle"));
    EXPECT_EQ(engine::Prefs::GetInt("ActiveSound", 0), 1);
    ui::Click(*ui::Find(settings, "Panel/ShakeToggle"));
    EXPECT_EQ(engine::Prefs::GetInt("ActiveShake", 0), 1);
}

TEST_F(MenuScreensTest, TrialStartsTheCurrentLevelAfterAnAdvertisement) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));
    UIManager::Instance().Open("MainUI", {});
    engine::Object& offer = Open("TestMaxLevelUI");
    ui::Click(*ui::Find(offer, "Panel/AdsBtn"));
    // The cast to a reference throws if the service in place is not the recording one, so a wrong
    // setup cannot pass unnoticed.
    auto& events = dynamic_cast<engine::RecordingAppEvents&>(engine::Services::AppEvents());
    EXPECT_EQ(events.Reports().back().name, "bonus_level_request");
    // An answer of "1" gives no reward and leaves the offer open, whereas the "2" further down
    // starts the trial.
    Host().AnswerPending("ShowRewardVideo", "1");
    Step();
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("TestMaxLevelUI"));  // nothing earned
    EXPECT_FALSE(inkhold::GameController::Instance().IsTestMaxLevel);

    // The first request was used up by its answer, so a new click is needed to make one that can
    // be answered again.
    ui::Click(*ui::Find(offer, "Panel/AdsBtn"));
    Host().AnswerPending("ShowRewardVideo", "2");
    Step();
    // Then the level start of the trial level itself.
    ASSERT_GE(events.Reports().size(), 2u);
    // Read from the end because the earlier request events are in the same list; the size check
    // above keeps the unsigned subtraction from wrapping.
    EXPECT_EQ(events.Reports()[events.Reports().size() - 2].name, "bonus_level_show");
    EXPECT_EQ(events.Reports().back().name, "level_start");
    EXPECT_TRUE(inkhold::GameController::Instance().IsTestMaxLevel);
    EXPECT_FALSE(UIManager::Instance().IsUIOpened("MainUI"));
    EXPECT_FALSE(UIManager::Instance().IsUIOpened("TestMaxLevelUI"));
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("GameUI"));
    // The flag and the screens change at once, but the new scene is given three more frames to
    // become active.
    Step(3);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Scene1");
}

TEST_F(MenuScreensTest, ShowcaseSwapsModelsOnlyWhenTheTemplateChanges) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));
    Step(2);  // the group, then its markers
    ASSERT_TRUE(inkhold::MainSceneRandomUnits::CurGroup.alive());
    auto markers = inkhold::MainSceneRandomUnits::CurGroup->Owner()
                       .GetComponentsInChildren<inkhold::MainScenePresetUnit>();
    ASSERT_EQ(markers.size(), 3u);
    // A Ref can be asked whether its object still lives, which is how the test tells a kept model
    // from a replaced one.
    engine::Ref<engine::Object> before = markers[0]->Shown();
    ASSERT_TRUE(before.alive());
    EXPECT_THAT(before->Name(), testing::EndsWith("1(Clone)"));
    inkhold::PlayerData& player = inkhold::PlayerData::Instance();
    player.SetDiamond(10000);
    inkhold::GameManager::Instance().UpgradeUnit();  // level 2: same tier, same model
    Step();
    EXPECT_TRUE(before.alive());
    // The smoke belongs to a swap, so it must stay off while the model is kept.
    EXPECT_FALSE(markers[0]->GetTransform().Find("smoke")->ActiveSelf());
    // Both upgrades come before the one step, so the showcase goes from level 2 straight to level
    // 4 and is not looked at on level 3.
    inkhold::GameManager::Instance().UpgradeUnit();
    inkhold::GameManager::Instance().UpgradeUnit();  // level 4: the next tier
    Step();
    EXPECT_FALSE(before.alive());
    EXPECT_TRUE(markers[0]->GetTransform().Find("smoke")->ActiveSelf());
    EXPECT_THAT(markers[0]->Shown()->Name(), testing::EndsWith("2(Clone)"));
    engine::Vec3 shown = markers[0]->Shown()->GetTransform().Position();
    engine::Vec3 marker = markers[0]->GetTransform().Position();
    // The new model must stand on its marker. The height is not compared.
    EXPECT_NEAR(shown.x, marker.x, 1e-4);
    EXPECT_NEAR(shown.z, marker.z, 1e-4);
}

}  // namespace
