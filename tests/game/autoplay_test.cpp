// The whole loop through the real screens: start, battle, win or loss, the roads back, upgrades,
// advertisements, from a fresh run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/bot/autoplay.h"
#include "engine/host/recording_host.h"
#include "engine/scene/scenes.h"
#include "game/core/player_data.h"
#include "support/game_test.h"

namespace {

using inkhold::PlayerData;

class AutoplayTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    }
    inkhold::AutoplayReport Play(int levels, uint64_t seed = 5) {
        std::ostringstream out;
        inkhold::AutoplayReport report = inkhold::RunAutoplay(levels, seed, out);
        lines = out.str();
        return report;
    }
    std::string lines;
};

TEST_F(AutoplayTest, FirstRunPlaysTheFirstLevelsToTheirEnd) {
    inkhold::AutoplayReport report = Play(4);
    EXPECT_FALSE(report.stalled);
    EXPECT_EQ(report.levelsPlayed, 4);
    EXPECT_EQ(report.wins, 4) << lines;
    EXPECT_EQ(PlayerData::Instance().CurLevel(), 5);
    EXPECT_THAT(lines, testing::HasSubstr("level  4  type 2  win"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    // Levels 1 and 2 never show an interstitial, and from level 3 on only every third request
    // does: none in this run.
    EXPECT_EQ(Host().CallCount("ShowInterstitialVideo"), 0);
}

TEST_F(AutoplayTest, CoinBoxLevelPaysTheDamageDealtToItsBoxes) {
    PlayerData::Instance().SetCurLevel(4);
    PlayerData::Instance().SetDiamond(0);  // nothing to spend on upgrades first
    Play(1, 6);
    // The box's 300 hit points and the whole of the blow that broke it: every hit pays in full.
    EXPECT_EQ(PlayerData::Instance().Diamond(), 316) << lines;
}

TEST_F(AutoplayTest, ALossIsReplayedAndLeavesProgressAsItWas) {
    PlayerData& player = PlayerData::Instance();
    player.SetCurLevel(20);
    player.SetDiamond(0);
    inkhold::AutoplayReport report = Play(2);
    EXPECT_FALSE(report.stalled);
    EXPECT_EQ(report.losses, 2) << lines;
    EXPECT_EQ(report.wins, 0) << lines;
    EXPECT_THAT(lines, testing::HasSubstr("level 20  type 1  lose"));
    EXPECT_EQ(player.CurLevel(), 20);
    EXPECT_EQ(player.Diamond(), 0);
}

TEST_F(AutoplayTest, InterstitialsArePacedAcrossLevels) {
    PlayerData::Instance().SetCurLevel(3);
    Play(6, 9);
    int shown = Host().CallCount("ShowInterstitialVideo");
    EXPECT_EQ(shown, 1);  // every third request from level 3 on
}

}  // namespace
