// Waiting in scripts on what a bug report watches: a UI text, a log line, a unit's state or hit
// points, a clock. Each wait ends on the frame its condition holds, and one that does not come
// says what it found instead.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/script/script_runner.h"
#include "support/game_test.h"
#include "support/script_test.h"

namespace {

using testing::HasSubstr;

// Runs short JSON scripts through the fixture and judges each run by its exit code, its frame
// count and its error text. The shared step texts bring the game to the main screen or to a
// battle's countdown, and a case appends its own wait to them. They are bare steps without an
// enclosing list, so what is appended has to begin with a comma. One test covers waits that end,
// one the exact frame on which they end, and one the message of waits that run out of time.
constexpr const char* kMainScreen =
    R"({"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5})";
// Level 1 in its countdown with a stroke of knights drawn.
constexpr const char* kLevelOneStroke = R"(
    {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
    {"do": "click", "ui": "MainUI/StartGameBtn"},
    {"do": "waitUntil", "until": {"levelState": "CountingDown"}, "timeout": 10},
    {"do": "wait", "seconds": 0.2},
    {"do": "drag", "ground": [[-6, 0, -1], [6, 0, -1]], "frames": 12})";

class ScriptWaitTest : public testing_support::ScriptTest {
protected:
    app::ScriptOutcome Run(const std::string& steps) { return RunSteps(steps); }
};

// Each case reaches its starting point first and then waits on one kind of condition. The exit
// code alone is judged here, so a wait that runs into its timeout shows up as a different code
// with its message in the failure.
TEST_F(ScriptWaitTest, EndsWhenTheConditionHolds) {
    struct Case {
        const char* name;
        std::string steps;
    };
    for (
        const Case& c : {
            Case{"a text", std::string(kMainScreen) +
                               R"(, {"do": "waitUntil", "until": {"text": "MainUI/Strip/LevelTxt",
                                     "equals": "LV.1"}, "timeout": 1})"},
            Case{"part of a text", std::string(kMainScreen) +
                                       R"(, {"do": "waitUntil", "until": {"text":
                                        "MainUI/Strip/LevelTxt", "contains": "LV."}, "timeout": 1})"},
            Case{"a log line",
                 std::string(kLevelOneStroke) +
                     R"(, {"do": "waitUntil", "until": {"log": "hit"}, "timeout": 60})"},
            Case{
                "a unit's hit points",
                std::string(kLevelOneStroke) +
                    R"(, {"do": "waitUntil", "until": {"unit": 1, "hpAtMost": 1e9}, "timeout": 1})"},
        }) {
        app::ScriptOutcome outcome = Run(c.steps);
        EXPECT_EQ(outcome.exitCode, app::kScriptDone) << c.name << ": " << outcome.error;
    }
}

// Counts the frames of the whole script, so a wait that ended even one frame late would change the
// total.
TEST_F(ScriptWaitTest, AClockWaitEndsOnTheFrameItIsReached) {
    app::ScriptOutcome outcome =
        Run(R"({"do": "waitUntil", "until": {"gameTime": 0.5}, "timeout": 5})");
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    // 30 frames for 0.5 s means a default frame of 1/60 s.
    EXPECT_EQ(outcome.frames, 30);
    // Frames of their own length: 10 of 0.05 s reach it as well.
    outcome = Run(R"({"do": "wait", "frames": 10, "frameTime": 0.05},
                     {"do": "waitUntil", "until": {"gameTime": 0.5}, "timeout": 5})");
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    // The ten long frames already bring the clock to 10 x 0.05 = 0.5 s, so the wait finds its
    // condition met and adds no frame of its own.
    EXPECT_EQ(outcome.frames, 10);
}

TEST_F(ScriptWaitTest, AWaitThatDoesNotComeSaysWhatItFound) {
    struct Case {
        std::string steps;
        const char* error;
    };
    // Steps are numbered from 1: the first case puts its wait behind the main screen step and so
    // reports step 2, while the others report step 1. The bracketed part is what was found
    // instead, either the present text or the fact that the text or unit does not exist.
    for (const Case& c : {
             Case{std::string(kMainScreen) + R"(, {"do": "waitUntil", "until": {"text":
                  "MainUI/Strip/LevelTxt", "equals": "LV.9"}, "timeout": 0.1})",
                  "step 2 (waitUntil): the text at MainUI/Strip/LevelTxt reading \"LV.9\" (it "
                  "reads \"LV.1\") did not come within 0.1 s"},
             Case{R"({"do": "waitUntil", "until": {"text": "Nowhere/Txt", "contains": "x"},
                  "timeout": 0.1})",
                  "step 1 (waitUntil): the text at Nowhere/Txt containing \"x\" (there is none)"},
             Case{R"({"do": "waitUntil", "until": {"unit": 12345, "state": "Dead"},
                  "timeout": 0.1})",
                  "step 1 (waitUntil): unit 12345 in state Dead (there is no such unit)"},
             Case{R"({"do": "waitUntil", "until": {"log": "never written"}, "timeout": 0.1})",
                  "step 1 (waitUntil): a log line with \"never written\" did not come"},
         }) {
        app::ScriptOutcome outcome = Run(c.steps);
        EXPECT_EQ(outcome.exitCode, app::kScriptWaitFailed) << c.steps;
        // A substring is enough, since only the first case spells the message out to its time
        // limit.
        EXPECT_THAT(outcome.error, HasSubstr(c.error)) << c.steps;
    }
}

}  // namespace
