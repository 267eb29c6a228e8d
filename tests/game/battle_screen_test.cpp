// The battle screen: ink bars, the countdown that starts the battle, the refill and the unit
// toggles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "engine/ui/toggle.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"
#include "game/ui/end_screens.h"
#include "game/ui/game_ui.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace {

using inkhold::GameController;
using inkhold::GameUI;
using inkhold::LevelState;
using inkhold::UIManager;
using inkhold::UnitType;
namespace ui = testing_support::ui;

// Opens the in-battle screen over small scratch ink and level tables, then checks what it shows
// and what it changes in the shared game state. Tests put their inputs into the GameController,
// PlayerData and UnitManager singletons, open the screen, step frames, and read its widgets and
// those singletons back. The level must be chosen before opening, because it decides which toggles
// are built and whether the reward is shown. The last test takes no such shortcut: it reaches the
// screen through scenes and button clicks and follows a coin box's reward to the payout.
class BattleScreenTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The scratch copy has to come before the two writes, which would otherwise change the
        // shared assets, and LoadAll has to come after them so that the tests run on these
        // numbers.
        UseScratchCopyOfAssets();
        WriteAsset("Resources/Configs/Ink.json",
                   R"([{"Level": 1, "Max": 300, "ReverseNumPerSeconds": 8, "UpgradeCost": 10}])");
        // Level 1 offers seven entries with repeats, level 2 is the coin-box level and gives its
        // selection as a bare number instead of a string, and level 3 has separators with nothing
        // between them.
        WriteAsset("Resources/Configs/Level.json", R"([
            {"Level": 1, "Scene": "Scene1", "Prefab": "Level1", "Type": 1, "Gold": 10,
             "UnitTypeSelection": "1,0,2,3,4,0,1"},
            {"Level": 2, "Scene": "Scene1", "Prefab": "Level1", "Type": 2, "Param": 10,
             "UnitTypeSelection": 3},
            {"Level": 3, "Scene": "Scene1", "Prefab": "Level1", "Type": 1, "Gold": 10,
             "UnitTypeSelection": ",,"}])");
        inkhold::Config::Instance().LoadAll();
    }
    GameUI& Open() {
        UIManager::Instance().Open("GameUI", {});
        // Casting to a reference throws std::bad_cast if the manager returns another kind of
        // screen, so a test ends here instead of going on with a null pointer.
        return dynamic_cast<GameUI&>(*UIManager::Instance().GetUI("GameUI"));
    }
    size_t Toggles(engine::Object& row) {
        return static_cast<size_t>(row.GetTransform().ChildCount());
    }
};

TEST_F(BattleScreenTest, InkBarsShowTheShareAndTheTruncatedPercentage) {
    // 101 of 300 is 33.67%, so truncation gives 33% where rounding would give 34%. It is set
    // before opening because no frame is stepped before the checks.
    GameController::Instance().InkRest = 101;
    GameUI& ui = Open();
    EXPECT_NEAR(ui.InkProgress1->fillAmount, 101.0 / 300, 1e-6);
    EXPECT_NEAR(ui.InkProgress2->fillAmount, 101.0 / 300, 1e-6);
    EXPECT_EQ(ui.InkProgressTxt->text, "33%");
    EXPECT_EQ(ui.LevelTxt->text, "Level 1");
    EXPECT_EQ(ui.MonneyTxt->text, "$500");
}

TEST_F(BattleScreenTest, CountdownRunsOnRealTimeThenTheBattleRuns) {
    GameUI& ui = Open();
    EXPECT_EQ(ui.CountDownTxt->text, "3");
    engine::Time::SetTimeScale(0);  // the countdown does not slow down with the game
    // The extra 0.02 s carries the clock just past the one-second mark, so the check does not
    // depend on which frame lands on it.
    StepSeconds(1.02);
    EXPECT_EQ(ui.CountDownTxt->text, "2");
    // At 3.02 s the number gives way to the start text, but the battle still waits; it runs only
    // after that text has had its own second, by 4.02 s.
    StepSeconds(2.0);
    EXPECT_FALSE(ui.CountDownTxt->Owner().ActiveSelf());
    EXPECT_TRUE(ui.StartTxt->Owner().ActiveSelf());
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Waitting);
    StepSeconds(1.0);
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Running);
    EXPECT_FALSE(ui.StartTxt->Owner().ActiveSelf());
}

TEST_F(BattleScreenTest, RefillAddsWholeUnitsWhileRunningUpToTheMaximum) {
    GameController::Instance().InkRest = 0;
    Open();
    // At 8 a second these 60 frames would add 8 ink if the refill ignored the level state.
    Step(60);
    EXPECT_EQ(GameController::Instance().InkRest, 0);  // not during the countdown
    // Setting the state directly skips the rest of the countdown, so the frame counts below start
    // from a known point.
    GameController::Instance().SetCurLevelState(LevelState::Running);
    // Seven frames earn 7 * 8 / 60 = 0.93, which is not yet a whole unit.
    Step(7);
    EXPECT_EQ(GameController::Instance().InkRest, 0);
    Step(1);  // 8 a second at 60 frames: one every 7.5 frames, the fraction carried over
    EXPECT_EQ(GameController::Instance().InkRest, 1);
    // This makes 120 running frames, which earn exactly 16. Dropping the remainder at each payout
    // would cost 8 frames a unit, hence the 15.
    Step(112);
    EXPECT_EQ(GameController::Instance().InkRest, 16);  // 15 if a fraction were lost
    GameController::Instance().InkRest = 299;
    // Two seconds would bring 16 more, to 315, so the result shows the cap at the table's Max.
    Step(120);
    EXPECT_EQ(GameController::Instance().InkRest, 300);
}

TEST_F(BattleScreenTest, TogglesInRowsOfFiveAndAnyChangeSelects) {
    GameUI& ui = Open();
    // Seven entries fill a row of five and leave two; the repeated 0 and 1 each get a toggle of
    // their own.
    EXPECT_EQ(Toggles(*ui.SelectionRoot1), 5u);
    EXPECT_EQ(Toggles(*ui.SelectionRoot2), 2u);
    EXPECT_FALSE(ui.SelectionItem->ActiveSelf());
    StepSeconds(0.15);  // the first toggle goes on 0.1 s after opening
    auto toggle = [&](engine::Object& row, int i) {
        return row.GetTransform().Child(i)->GetComponent<engine::Toggle>();
    };
    EXPECT_TRUE(toggle(*ui.SelectionRoot1, 0)->IsOn());
    EXPECT_EQ(inkhold::UnitManager::Instance().SelectedUnitType, UnitType::Archer);
    // Both toggles report a change and each report selects its unit, so the order decides the
    // result: Archer is selected again by the one going off, then Dragon by the one going on. The
    // other way round, Archer would stay selected.
    toggle(*ui.SelectionRoot1, 3)->SetIsOn(true);  // the first turns off first, then this one on
    EXPECT_EQ(inkhold::UnitManager::Instance().SelectedUnitType, UnitType::Dragon);
    EXPECT_FALSE(toggle(*ui.SelectionRoot1, 0)->IsOn());
}

TEST_F(BattleScreenTest, ALevelOfferingNothingShowsNoToggleAndKeepsTheKnight) {
    inkhold::PlayerData::Instance().SetCurLevel(3);
    // Starting from Giant proves that opening the screen resets the selection; a Knight left over
    // from before would pass unnoticed.
    inkhold::UnitManager::Instance().SelectedUnitType = UnitType::Giant;
    GameUI& ui = Open();
    // This waits past the 0.1 s at which a first toggle would be switched on, to show that having
    // none raises no error.
    StepSeconds(0.2);
    EXPECT_EQ(Toggles(*ui.SelectionRoot1), 0u);
    EXPECT_EQ(inkhold::UnitManager::Instance().SelectedUnitType, UnitType::Knight);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(BattleScreenTest, CoinBoxLevelsShowTheRewardAndOthersLeaveIt) {
    GameUI& plain = Open();
    EXPECT_FALSE(plain.Reward->ActiveSelf());
    EXPECT_FALSE(GameController::Instance().OnAddReward);
    UIManager::Instance().Close("GameUI", {});
    Step();
    inkhold::PlayerData::Instance().SetCurLevel(2);
    // A leftover from an earlier level, which opening a coin-box level must set back to 0.
    GameController::Instance().RewardThisLevel = 55;
    GameUI& coins = Open();
    EXPECT_TRUE(coins.Reward->ActiveSelf());
    EXPECT_EQ(GameController::Instance().RewardThisLevel, 0);
    // The total and the notification are separate steps: AddRewardThisLevel tells the listener but
    // does not raise RewardThisLevel, so the test plays the caller and does both.
    GameController::Instance().RewardThisLevel = 37.5f;
    GameController::Instance().AddRewardThisLevel(37.5f);
    EXPECT_EQ(coins.Reward->GetComponentInChildren<engine::Text>()->text, "37.5");
    UIManager::Instance().Close("GameUI", {});
    Step();
    GameController::Instance().AddRewardThisLevel(1);              // reaches no closed screen
    EXPECT_EQ(GameController::Instance().RewardThisLevel, 37.5f);  // raised by the caller alone
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// A real hit on a coin box shows its reward with its fraction, and the win pays the whole part.
TEST_F(BattleScreenTest, ACoinBoxHitShowsItsRewardAndTheWinPaysItsWholePart) {
    inkhold::PlayerData::Instance().SetCurLevel(2);
    inkhold::PlayerData::Instance().SetDiamond(500);
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));  // the AdsManager, then the main screen
    StepSeconds(0.5);
    ASSERT_TRUE(UIManager::Instance().IsUIOpened("MainUI"));
    ui::Click(*ui::Find(*UIManager::Instance().GetUITrans("MainUI"), "StartGameBtn"));
    StepSeconds(0.5);
    ASSERT_EQ(engine::Scenes::ActiveName(), "Scene1");
    GameUI& screen = dynamic_cast<GameUI&>(*UIManager::Instance().GetUI("GameUI"));
    inkhold::UnitManager& units = inkhold::UnitManager::Instance();
    inkhold::BaseUnit* box = units.CreateUnit(true, UnitType::CoinBox, {0, 0, 6}, {0, 0, -1}, 1);
    StepSeconds(0.25);  // its bar is up

    box->OnDamage(37.8f);  // more than its 10 hit points: the whole blow pays
    EXPECT_EQ(GameController::Instance().RewardThisLevel, 37.8f);
    EXPECT_EQ(screen.Reward->GetComponentInChildren<engine::Text>()->text, "37.8");
    // The pointers are collected first so that the loop calling OnDead does not walk the map
    // itself, where a removal would invalidate the iterator.
    std::vector<inkhold::BaseUnit*> enemies;
    for (auto& [id, unit] : units.EnemyUnits) {
        enemies.push_back(unit.get());
    }
    for (inkhold::BaseUnit* enemy : enemies) {
        enemy->OnDead();
    }
    StepSeconds(1.1);
    ASSERT_TRUE(UIManager::Instance().IsUIOpened("WinUI"));
    engine::Object& win = *UIManager::Instance().GetUITrans("WinUI");
    EXPECT_EQ(win.GetComponent<inkhold::WinUI>()->RewardTxt->text, "$37");
    ui::Click(*ui::Find(win, "Panel/NextBtn"));  // no interstitial before level 3
    Step();
    // The balance of 500 grows by the 37 shown, without the 0.8, and the level moves from 2 to 3.
    EXPECT_EQ(inkhold::PlayerData::Instance().Diamond(), 537);
    EXPECT_EQ(inkhold::PlayerData::Instance().CurLevel(), 3);
}

}  // namespace
