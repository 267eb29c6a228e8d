// The main screen's upgrade panels and level strip, and the roads of the win and lose screens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "game/core/ads_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"
#include "game/ui/end_screens.h"
#include "game/ui/game_ui.h"
#include "game/ui/main_ui.h"
#include "game/ui/ui_manager.h"
#include "game/ui/upgrade_celebration.h"
#include "support/screens_test.h"
#include "support/ui_driver.h"

namespace {

using inkhold::GameController;
using inkhold::LevelState;
using inkhold::UIManager;

using testing_support::ScreensTest;

// Paying for ink can put the other panel's price out of reach: 120 - 100 leaves 20, less than the
// 100 a unit upgrade costs, so that panel trades its paid button for the free one.
TEST_F(ScreensTest, PaidInkUpgradeCanSwitchTheUnitPanelToFree) {
    player().SetDiamond(120);  // ink price 100 at level 1, unit price 100
    engine::Object& main = Screen("MainUI");
    auto& screen = *main.GetComponent<inkhold::MainUI>();
    EXPECT_TRUE(screen.InkUpgradeBtn->ActiveSelf());
    EXPECT_EQ(screen.InkLevel->text, "LV.1");
    EXPECT_EQ(screen.InkCost->text, "100");
    EXPECT_TRUE(screen.UnitUpgradeBtn->ActiveSelf());
    EXPECT_EQ(screen.MonneyTxt->text, "120");  // no currency sign on this screen
    ClickPath(main, "InkPanel/InkUpgradeBtn");
    EXPECT_EQ(player().Diamond(), 20);
    EXPECT_EQ(player().InkLevel(), 2);
    EXPECT_FALSE(screen.UnitUpgradeBtn->ActiveSelf());
    EXPECT_TRUE(screen.UnitFreeBtn->ActiveSelf());
    EXPECT_EQ(screen.UnitFreeLevel->text, "LV.1");
}

TEST_F(ScreensTest, TopLevelsShowMaxAndPressingOnlyLogs) {
    player().SetDiamond(5000);
    int inkTop = 1;  // the last rows of both tables carry the negative price
    // Climbs from level 1 until the next row is missing, so inkTop ends on the last row whatever
    // the table's length, as long as its levels run without a gap.
    while (inkhold::Config::Instance().GetInkConfig(std::to_string(inkTop + 1)) != nullptr) {
        ++inkTop;
    }
    player().SetInkLevel(inkTop);
    player().SetUnitLevel(inkhold::Config::Instance().GetUnitMaxLevel());
    engine::Object& main = Screen("MainUI");
    auto& screen = *main.GetComponent<inkhold::MainUI>();
    EXPECT_EQ(screen.InkCost->text, "MAX");
    EXPECT_EQ(screen.UnitCost->text, "MAX");
    ClickPath(main, "InkPanel/InkUpgradeBtn");
    ClickPath(main, "UnitPanel/UnitUpgradeBtn");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "already max level"), 2);
    EXPECT_EQ(player().InkLevel(), inkTop);
    // The top rows' price is negative, so a purchase that went through would raise the diamonds
    // instead of lowering them; an unchanged 5000 rules out both.
    EXPECT_EQ(player().Diamond(), 5000);
    EXPECT_EQ(screen.InkCost->text, "MAX");
}

// A level bought makes its panel celebrate and settle back; a panel that did not rise stays still.
TEST_F(ScreensTest, AnUpgradeCelebratesItsPanelOnly) {
    player().SetDiamond(500);
    engine::Object& main = Screen("MainUI");
    auto& screen = *main.GetComponent<inkhold::MainUI>();
    engine::Object* inkPanel = screen.InkUpgradeBtn->GetTransform().Parent();
    engine::Object* unitPanel = screen.UnitUpgradeBtn->GetTransform().Parent();
    const engine::Vec3 rest = inkPanel->GetTransform().LocalScale();
    ClickPath(main, "InkPanel/InkUpgradeBtn");
    auto* party = inkPanel->GetComponent<inkhold::UpgradeCelebration>();
    ASSERT_NE(party, nullptr);
    EXPECT_TRUE(party->Playing());
    EXPECT_EQ(unitPanel->GetComponent<inkhold::UpgradeCelebration>(), nullptr);
    Step(6);
    EXPECT_GT(inkPanel->GetTransform().LocalScale().x, rest.x);
    // Six steps have already run, so stepping the full duration again ends past the finish.
    StepSeconds(party->Seconds);
    EXPECT_FALSE(party->Playing());
    // Compared exactly: the scale must be put back, not left close, or repeated upgrades could
    // drift the panel's size.
    EXPECT_EQ(inkPanel->GetTransform().LocalScale().x, rest.x);
}

// With 10 diamonds the unit price of 100 is out of reach, so the panel offers the free button. An
// answer of 1 earns nothing and leaves the button usable for another try; 2 raises the unit level
// by one. Neither touches the diamonds.
TEST_F(ScreensTest, FreeUpgradeAfterAnAdvertisementUnlessNothingWasEarned) {
    player().SetDiamond(10);
    engine::Object& main = Screen("MainUI");
    ClickPath(main, "UnitPanel/UnitFreeBtn");
    Host().AnswerPending("ShowRewardVideo", "1");
    Step();
    EXPECT_EQ(player().UnitLevel(), 1);
    ClickPath(main, "UnitPanel/UnitFreeBtn");
    Host().AnswerPending("ShowRewardVideo", "2");
    Step();
    EXPECT_EQ(player().UnitLevel(), 2);
    EXPECT_EQ(player().Diamond(), 10);
}

// Level 15 falls in the group 11 to 20, so child i stands for level 11 + i and child 4 is the
// current one. The strip is full up to and including it; child 5, level 16, is not.
TEST_F(ScreensTest, StripShowsTheGroupOfTenWithTheCurrentLevelMarked) {
    player().SetCurLevel(15);
    auto& screen = *Screen("MainUI").GetComponent<inkhold::MainUI>();
    engine::Transform& strip = screen.GroupRoot->GetTransform();
    ASSERT_EQ(strip.ChildCount(), 10);
    auto shown = [&](int i, const char* child) {
        return strip.Child(i)->GetTransform().Find(child)->ActiveSelf();
    };
    EXPECT_TRUE(shown(0, "Full"));
    EXPECT_TRUE(shown(4, "Full"));
    EXPECT_FALSE(shown(5, "Full"));
    EXPECT_TRUE(shown(4, "Special"));       // level 15 is a coin-box level
    EXPECT_TRUE(shown(4, "Special/Mark"));  // its special mark instead of the plain one
    EXPECT_FALSE(shown(4, "Mark"));
    EXPECT_FALSE(shown(0, "Special"));
    EXPECT_EQ(screen.LevelTxt->text, "LV.15");
}

// The edge of the grouping: 10 / 10 would already give the second group, while (10 - 1) / 10 gives
// 0, the first. So level 10 is the last child, index 9, and the strip has not moved on to 11 to
// 20.
TEST_F(ScreensTest, LevelTenClosesTheFirstGroup) {
    player().SetCurLevel(10);
    auto& screen = *Screen("MainUI").GetComponent<inkhold::MainUI>();
    engine::Transform& strip = screen.GroupRoot->GetTransform();
    ASSERT_EQ(strip.ChildCount(), 10);
    EXPECT_TRUE(strip.Child(9)->GetTransform().Find("Full")->ActiveSelf());
    EXPECT_TRUE(strip.Child(9)->GetTransform().Find("Mark")->ActiveSelf());
    EXPECT_FALSE(strip.Child(8)->GetTransform().Find("Mark")->ActiveSelf());
    EXPECT_EQ(screen.LevelTxt->text, "LV.10");
}

TEST_F(ScreensTest, StartButtonFillsTheInkAndStartsTheLevel) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));
    engine::Object& main = Screen("MainUI");
    // Emptied first, so the 100 below can only come from the button.
    GameController::Instance().InkRest = 0;
    ClickPath(main, "StartGameBtn");
    EXPECT_EQ(GameController::Instance().InkRest, 100);
    EXPECT_FALSE(UIManager::Instance().IsUIOpened("MainUI"));
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("GameUI"));
    // Two steps for the scene change and a third for placing the level, as with a LoadLevel from
    // Main.
    Step(3);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Scene1");
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::CountingDown);
}

// One way off the win screen after level 1, with what it must pay and whether the level moves on.
// Replaying is no row here, so advances is true in each.
struct WinRoad {
    const char* button;
    const char* answer;  // the advertisement result, or "" for none
    int diamonds;        // paid for a level 1 win (Gold 100) from 500
    bool advances;
};

class WinRoadTest : public ScreensTest, public testing::WithParamInterface<WinRoad> {};

TEST_P(WinRoadTest, PaysAndAdvancesAsTheRoadSays) {
    engine::Object& win = Screen("WinUI");
    EXPECT_EQ(win.GetComponent<inkhold::WinUI>()->RewardTxt->text, "$100");
    EXPECT_EQ(win.GetComponent<inkhold::WinUI>()->LevelTxt->text, "LEVEL 1");
    ClickPath(win, std::string("Panel/") + GetParam().button);
    if (std::string(GetParam().answer).size() > 0) {
        Host().AnswerPending("ShowRewardVideo", GetParam().answer);
    }
    Step();
    EXPECT_EQ(player().Diamond(), 500 + GetParam().diamonds);
    EXPECT_EQ(player().CurLevel(), GetParam().advances ? 2 : 1);
    EXPECT_FALSE(UIManager::Instance().IsUIOpened("WinUI"));
}

// The answer multiplies the Gold of 100: 3 pays 300, 1 pays 100 and 0 pays nothing. Text that is
// no number counts as 1, so "lots" pays 100. ReturnBtn gives up the reward but still moves on to
// level 2.
INSTANTIATE_TEST_SUITE_P(
    Roads, WinRoadTest,
    testing::Values(WinRoad{"NextBtn", "", 100, true}, WinRoad{"AdsBtn", "3", 300, true},
                    WinRoad{"AdsBtn", "0", 0, true}, WinRoad{"AdsBtn", "1", 100, true},
                    WinRoad{"AdsBtn", "lots", 100, true}, WinRoad{"ReturnBtn", "", 0, true}));

struct LevelTypeRoad {
    int level;
    // Goes into RewardThisLevel. The level 7 rows carry it too, to show that it is ignored there.
    float coinBoxDamage;
    const char* button;
    const char* answer;
    const char* rewardText;  // "" where the screen's model text stays
    int paid;
};

class LevelTypeRoadTest : public ScreensTest, public testing::WithParamInterface<LevelTypeRoad> {};

// Level 4 is a coin-box level (its reward is the damage, cut to whole diamonds); level 7 pays
// nothing on any road.
TEST_P(LevelTypeRoadTest, TheLevelsTypeDecidesWhatEveryRoadPays) {
    const LevelTypeRoad& road = GetParam();
    // Level and damage are set before the screen opens, because its reward text is checked
    // straight after opening.
    player().SetCurLevel(road.level);
    GameController::Instance().RewardThisLevel = road.coinBoxDamage;
    // The text the prefab holds before any code writes to it, read from the template so that a new
    // wording there does not break the test. The lambda returns a copy, which outlives the Ref.
    const std::string modelText = [] {
        engine::Ref<const engine::Object> model =
            engine::Resources::LoadTemplate("Prefabs/UI/WinUI");
        return model->GetTransform().Find("Panel/RewardTxt")->GetComponent<engine::Text>()->text;
    }();
    engine::Object& win = Screen("WinUI");
    EXPECT_EQ(win.GetComponent<inkhold::WinUI>()->RewardTxt->text,
              *road.rewardText ? std::string(road.rewardText) : modelText);
    ClickPath(win, std::string("Panel/") + road.button);
    if (*road.answer) {
        Host().AnswerPending("ShowRewardVideo", road.answer);
    }
    Step();
    EXPECT_EQ(player().Diamond(), 500 + road.paid);
    EXPECT_EQ(player().CurLevel(), road.level + 1);
}

// The damage is cut before it is multiplied: 37.8 becomes 37, and an answer of 2 pays 74, where
// 37.8 * 2 cut afterwards would pay 75. On level 7 even an answer of 3 has nothing to multiply.
INSTANTIATE_TEST_SUITE_P(Types, LevelTypeRoadTest,
                         testing::Values(LevelTypeRoad{4, 37.8f, "NextBtn", "", "$37", 37},
                                         LevelTypeRoad{4, 37.8f, "AdsBtn", "2", "$37", 74},
                                         LevelTypeRoad{4, 37.8f, "ReturnBtn", "", "$37", 0},
                                         LevelTypeRoad{7, 37.8f, "NextBtn", "", "", 0},
                                         LevelTypeRoad{7, 37.8f, "AdsBtn", "3", "", 0},
                                         LevelTypeRoad{7, 37.8f, "ReturnBtn", "", "", 0}));

// The battle screen's reward counter: small sums keep their shortest decimal form (never cut to
// six digits or in exponent form); large ones are shortened as every counter is.
TEST_F(ScreensTest, BattleScreenRewardKeepsItsDecimalsAndShortensLargeSums) {
    player().SetCurLevel(4);
    engine::Object& battle = Screen("GameUI");
    auto* screen = battle.GetComponent<inkhold::GameUI>();
    for (auto [sum, text] :
         {std::pair{1234567.5f, "1.2M"}, std::pair{37.8f, "37.8"}, std::pair{300.0f, "300"}}) {
        GameController::Instance().RewardThisLevel = sum;
        // The 1 is not added to the sum; the call only makes the counter refresh, and it shows the
        // field as it stands: 300 stays 300 and does not become 301.
        GameController::Instance().AddRewardThisLevel(1);
        EXPECT_EQ(
            screen->Reward->GetComponentInChildren<engine::Text>(engine::Inactive::Include)->text,
            text);
    }
}

// Counters stop at the largest stored number instead of wrapping round.
TEST_F(ScreensTest, TheLastLevelNumberAndAHugeRewardSaturate) {
    player().SetCurLevel(INT32_MAX - 1);  // plays as a level of the repeated last block
    engine::Object& win = Screen("WinUI");
    ClickPath(win, "Panel/ReturnBtn");
    Step();
    EXPECT_EQ(player().CurLevel(), INT32_MAX);
    // One more win would step past INT32_MAX, and overflow of a signed int is undefined in C++, so
    // the number has to stay put.
    engine::Object& again = Screen("WinUI");
    ClickPath(again, "Panel/ReturnBtn");
    Step();
    EXPECT_EQ(player().CurLevel(), INT32_MAX);

    player().SetCurLevel(4);  // a coin-box level
    // Far beyond an int, and converting such a float directly is undefined, so the limit has to be
    // applied before the cast. The negative sum below tests the other end, which stops at 0.
    GameController::Instance().RewardThisLevel = 1e30f;
    EXPECT_EQ(inkhold::WinUI::LevelReward(), INT32_MAX);
    GameController::Instance().RewardThisLevel = -3;
    EXPECT_EQ(inkhold::WinUI::LevelReward(), 0);
}

// The win screen's ReturnBtn moves on to the next level; this one leaves both the level and the
// 500 starting diamonds alone.
TEST_F(ScreensTest, LoseRoadsKeepLevelAndDiamonds) {
    engine::Object& lose = Screen("LoseUI");
    EXPECT_EQ(lose.GetComponent<inkhold::LoseUI>()->LevelTxt->text, "Level 1\nMay be next time");
    ClickPath(lose, "Panel/ReturnBtn");
    Step();
    EXPECT_EQ(player().CurLevel(), 1);
    EXPECT_EQ(player().Diamond(), 500);
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Waitting);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Main");
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("MainUI"));
}

}  // namespace
