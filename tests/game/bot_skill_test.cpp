// The battle bot's skill plays as a weaker player would: at a lower skill the same level takes
// longer and fewer soldiers; a skill is as deterministic as the best bot for a seed.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/player_data.h"
#include "support/game_test.h"
#include "tools/balance/level_play.h"

namespace {

class BotSkillTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        inkhold::Config::Instance().LoadAll();
    }
    struct Played {
        balance::LevelResult result;
        int soldiers = 0;
    };
    Played Play(int level, float skill) {
        inkhold::PlayerData::Instance().SetCurLevel(level);
        const int firstId = inkhold::UnitManager::Instance().NextID();
        Played played;
        played.result = balance::PlayLevel({.seed = 5, .skill = skill});
        played.soldiers = inkhold::UnitManager::Instance().NextID() - firstId;
        return played;
    }
};

TEST_F(BotSkillTest, ALowerSkillPlaysSlowerWithFewerSoldiersAndTheSameEveryTime) {
    // Level 3 is won even by the weakest bot, so that the runs compare wins.
    const Played best = Play(3, 1.0f);
    const Played half = Play(3, 0.5f);
    const Played halfAgain = Play(3, 0.5f);
    const Played least = Play(3, 0.0f);
    ASSERT_EQ(best.result.state, inkhold::LevelState::Win);
    ASSERT_EQ(least.result.state, inkhold::LevelState::Win);
    EXPECT_GT(least.result.seconds, best.result.seconds);
    EXPECT_LT(least.soldiers, half.soldiers);
    EXPECT_LT(half.soldiers, best.soldiers);
    // The same number of frames (the clock sum itself differs in its last bits by the start).
    EXPECT_EQ(std::lround(half.result.seconds * 30), std::lround(halfAgain.result.seconds * 30));
    EXPECT_EQ(half.result.strokes, halfAgain.result.strokes);
    EXPECT_EQ(half.soldiers, halfAgain.soldiers);
}

}  // namespace
