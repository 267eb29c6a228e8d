// Every level can be won by drawing well with the upgrades that the simulated player (the same
// one the balance tool measures with) owns when it gets there, and is lost when the player draws
// nothing. One test per block of ten, so that ctest spreads the blocks over the cores.
#include <gtest/gtest.h>

#include "game/core/player_data.h"
#include "support/balance_fixture.h"

namespace {

using inkhold::LevelState;

class BalanceTest : public testing_support::BalanceFixture {};

TEST_P(BalanceTest, WonByDrawingLostByStandingStill) {
    const int first = FirstLevel();
    const int last = first + 9;
    inkhold::PlayerData& player = inkhold::PlayerData::Instance();
    int reached = balance::PlayCampaign(
        last, balance::Ads::Never, kSeed, [&](const balance::CampaignStep& step) {
            if (step.level < first) {
                return true;
            }
            EXPECT_EQ(step.tries, 1)
                << "level " << step.level << " at unit level " << step.unitLevel << ", ink level "
                << step.inkLevel << ": lost " << step.tries - (step.result.state == LevelState::Win)
                << " times";
            balance::LevelResult idle = balance::PlayLevel({.draw = false});
            EXPECT_EQ(idle.state, LevelState::Lose)
                << "level " << step.level << " at unit level " << player.UnitLevel() << " after "
                << idle.seconds << " s without drawing";
            return true;
        });
    EXPECT_EQ(reached, last) << "the campaign stopped at a level lost " << balance::kCampaignTries
                             << " times";
}

INSTANTIATE_TEST_SUITE_P(EveryBlock, BalanceTest, testing::Range(1, 7), testing_support::BlockName);

}  // namespace
