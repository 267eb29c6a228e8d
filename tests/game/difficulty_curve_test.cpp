// The campaign's difficulty rises without a cliff: measured on a coarse skill ladder with the
// upgrades the simulated player owns at each level, no level needs more than one rung (an eighth)
// more skill than the level before it. One test per block of ten (each block also looks back at the
// level before it), so that ctest spreads them.
#include <gtest/gtest.h>

#include <sstream>

#include "game/core/player_data.h"
#include "support/balance_fixture.h"

namespace {

class DifficultyCurveTest : public testing_support::BalanceFixture {};

TEST_P(DifficultyCurveTest, NoLevelNeedsMuchMoreSkillThanTheOneBefore) {
    const int first = FirstLevel();
    const int last = first + 9;
    const float rung = Ladder()[1] - Ladder()[0];
    float before = -1;  // the level before the block; the first level has none
    std::ostringstream curve;
    balance::PlayCampaign(last, balance::Ads::Never, kSeed, [&](const balance::CampaignStep& step) {
        if (step.level < first - 1) {
            return true;
        }
        const float difficulty = Difficulty();
        curve << " " << step.level << ":" << difficulty;
        if (before >= 0) {
            EXPECT_LE(difficulty - before, rung + 0.01f)
                << "level " << step.level << " needs skill " << difficulty << ", level "
                << step.level - 1 << " " << before;
        }
        before = difficulty;
        return true;
    });
    RecordProperty("curve", curve.str());
}

INSTANTIATE_TEST_SUITE_P(EveryBlock, DifficultyCurveTest, testing::Range(1, 7),
                         testing_support::BlockName);

}  // namespace
