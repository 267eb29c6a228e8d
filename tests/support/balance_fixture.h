// Fixture for the balance checks: a fresh run with the tables loaded, parameterised by a block of
// ten levels (1 is levels 1 to 10), and the coarse skill ladder that measures a level's
// difficulty: the lowest skill on it that wins the level with one seed. Its rungs are an eighth
// apart, so that a level needing about 0.15 more skill than the one before shows as a rise of
// two rungs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_test.h"
#include "tools/balance/economy.h"

namespace testing_support {

class BalanceFixture : public GameTest, public testing::WithParamInterface<int> {
protected:
    static constexpr uint64_t kSeed = 7;
    void SetUp() override;
    int FirstLevel() const { return (GetParam() - 1) * 10 + 1; }
    // The coarse ladder, weakest first.
    static const std::vector<float>& Ladder();
    // The lowest skill of the ladder that wins PlayerData.CurLevel with the upgrades the player
    // owns, or, when none does, one rung above the top.
    static float Difficulty();
};

std::string BlockName(const testing::TestParamInfo<int>& info);

}  // namespace testing_support
