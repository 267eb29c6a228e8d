// Every level can be won by drawing well with the upgrades that the rewards of the levels before
// it could have bought, and is lost when the player draws nothing.
#include <gtest/gtest.h>

#include "game/core/config.h"
#include "game/core/player_data.h"
#include "support/game_test.h"
#include "support/level_runner.h"

namespace {

using inkhold::Config;
using inkhold::LevelState;
using inkhold::PlayerData;

class BalanceTest : public testing_support::GameTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Config::Instance().LoadAll();
    }
    // 500 to start with, then what the levels before this one pay: their gold, or for coin-box
    // levels the least a win pays (the boxes' hit points).
    int BudgetBefore(int level) {
        int diamonds = 500;
        for (int l = 1; l < level; ++l) {
            const inkhold::JsonRecord& r = Config::Instance().RequirePlayableLevelData(l);
            int type = r.Int("Type");
            diamonds += type == 1 ? r.Int("Gold") : type == 2 ? r.Int("Param") : 0;
        }
        return diamonds;
    }
};

TEST_P(BalanceTest, WonByDrawingLostByStandingStill) {
    const int level = GetParam();
    PlayerData& player = PlayerData::Instance();
    player.SetCurLevel(level);
    player.SetDiamond(BudgetBefore(level));
    testing_support::BuyUpgrades();

    testing_support::LevelResult idle = testing_support::PlayLevel({.draw = false});
    EXPECT_EQ(idle.state, LevelState::Lose)
        << "level " << level << " after " << idle.seconds << " s without drawing";

    testing_support::LevelResult played = testing_support::PlayLevel({.draw = true, .seed = 7});
    EXPECT_EQ(played.state, LevelState::Win)
        << "level " << level << " at unit level " << player.UnitLevel() << ", ink level "
        << player.InkLevel() << ": " << played.strokes << " strokes, " << played.seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BalanceTest, testing::Range(1, 21));

}  // namespace
