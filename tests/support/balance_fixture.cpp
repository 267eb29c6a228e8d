/*
 * Measures how hard a level is by playing it at rising skill with one fixed seed.
 */
#include "support/balance_fixture.h"

#include "game/core/config.h"
#include "tools/balance/level_play.h"

namespace testing_support {

void BalanceFixture::SetUp() {
    GameTest::SetUp();
    inkhold::Config::Instance().LoadAll();
}

const std::vector<float>& BalanceFixture::Ladder() {
    static const std::vector<float> ladder = {0.0f,   0.125f, 0.25f,  0.375f, 0.5f,
                                              0.625f, 0.75f,  0.875f, 1.0f};
    return ladder;
}

float BalanceFixture::Difficulty() {
    for (float skill : Ladder()) {
        if (balance::PlayLevel({.seed = kSeed, .skill = skill}).state == inkhold::LevelState::Win) {
            return skill;
        }
    }
    // When no rung wins, the answer is 1.0 + 0.125 = 1.125, so it still ranks above a win at full
    // skill.
    return Ladder().back() + (Ladder()[1] - Ladder()[0]);
}

std::string BlockName(const testing::TestParamInfo<int>& info) {
    // Block 3 gives 21, so the name is "Levels21to30".
    const int first = (info.param - 1) * 10 + 1;
    return "Levels" + std::to_string(first) + "to" + std::to_string(first + 9);
}

}  // namespace testing_support
