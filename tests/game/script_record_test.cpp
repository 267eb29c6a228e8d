// A bot run recorded as a script replays to the same final snapshot: the same frames, strokes,
// selections, advertisement answers, losses and replays, read back from the written text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/script/autoplay_recorder.h"
#include "app/script/script_runner.h"
#include "support/game_test.h"

namespace {

struct Recording {
    const char* name;
    int levels;
    uint64_t seed;
    std::vector<std::pair<std::string, std::optional<int32_t>>> prefs;
    int losses;  // at least this many
};
void PrintTo(const Recording& r, std::ostream* out) {
    *out << r.name;
}

class ScriptRecord : public testing_support::GameTest,
                     public testing::WithParamInterface<Recording> {};

int countSteps(const app::Script& script, std::string_view kind) {
    int count = 0;
    for (const app::Step& step : script.steps) {
        count += app::StepKindName(step.action) == kind ? 1 : 0;
    }
    return count;
}

TEST_P(ScriptRecord, TheRecordedRunReplaysToTheSameFinalSnapshot) {
    const Recording& r = GetParam();
    app::SessionOptions session;
    session.assetsRoot = INKHOLD_ASSETS_DIR;
    session.prefs = r.prefs;
    std::ostringstream lines;
    app::RecordedRun recorded = app::RecordAutoplayRun(r.levels, r.seed, session, lines);
    ASSERT_TRUE(recorded.error.empty()) << recorded.error;
    ASSERT_FALSE(recorded.report.stalled) << lines.str();
    EXPECT_EQ(recorded.report.levelsPlayed, r.levels);
    EXPECT_GE(recorded.report.losses, r.losses) << lines.str();
    // The run must exercise what a replay has to reproduce besides the strokes.
    EXPECT_GT(countSteps(recorded.script, "select"), 0);
    EXPECT_GT(countSteps(recorded.script, "answer"), 0);

    const std::string text = app::ScriptToJson(recorded.script).Pretty();
    app::SessionOptions fresh;
    fresh.assetsRoot = INKHOLD_ASSETS_DIR;
    app::ScriptOutcome replay = app::RunScript(app::ParseScript(text, "recorded.json"), fresh);
    ASSERT_EQ(replay.exitCode, 0) << replay.error;
    EXPECT_EQ(replay.snapshots.back().Compact(), recorded.finalSnapshot.Compact());
}

INSTANTIATE_TEST_SUITE_P(
    Script, ScriptRecord,
    testing::Values(
        // Both kinds of advertisement, upgrades and every unit type of the first levels.
        Recording{"FirstSixLevels", 6, 2, {}, 0},
        // The hard level lost and replayed, interstitials between the tries.
        Recording{"LossesAtLevelTwenty", 4, 5, {{"CurLevel", 20}, {"Diamond", 0}}, 1}),
    [](const testing::TestParamInfo<Recording>& info) { return info.param.name; });

}  // namespace
