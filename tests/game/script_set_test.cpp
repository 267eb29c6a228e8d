// Scripts setting the state a bug report starts from: units placed at exact points, hit or
// killed by id, game values and stored settings written mid-run, and the app sent to the
// background and back. Each step that cannot be done names its number.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/script/script_runner.h"
#include "engine/prefs/prefs.h"
#include "engine/time/suspension.h"
#include "support/game_test.h"
#include "support/script_test.h"

namespace {

using testing::HasSubstr;

// Level 1 in its countdown, the selection row settled.
constexpr const char* kCountdown = R"(
    {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
    {"do": "click", "ui": "MainUI/StartGameBtn"},
    {"do": "waitUntil", "until": {"levelState": "CountingDown"}, "timeout": 10},
    {"do": "wait", "seconds": 0.2})";

class ScriptSetTest : public testing_support::ScriptTest {
protected:
    app::ScriptOutcome Run(const std::string& steps) { return RunSteps(steps); }
};

TEST_F(ScriptSetTest, PlacesAUnitAtTheExactPointAndHitsItById) {
    app::ScriptOutcome outcome = Run(std::string(kCountdown) + R"(,
        {"do": "place", "side": "enemy", "unit": "Giant", "level": 2, "at": [1.5, 0, 4.25]},
        {"do": "snapshot", "label": "placed"})");
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    const std::string placed = outcome.snapshots[0].Compact();
    EXPECT_THAT(placed, HasSubstr(R"("side":"enemy","type":"Giant")"));
    EXPECT_THAT(placed, HasSubstr(R"("position":[1.5,0,4.25])"));

    // The placed giant is the newest unit: find its id and hit it, then kill it.
    const size_t giant = placed.rfind(R"("id":)", placed.find(R"("type":"Giant")"));
    const int id = std::stoi(placed.substr(giant + 5));
    const std::string unit = std::to_string(id);
    outcome = Run(std::string(kCountdown) + R"(,
        {"do": "place", "side": "enemy", "unit": "Giant", "level": 2, "at": [1.5, 0, 4.25]},
        {"do": "snapshot"},
        {"do": "damage", "unit": )" +
                  unit + R"(, "amount": 1.5},
        {"do": "snapshot"},
        {"do": "kill", "unit": )" +
                  unit + R"(},
        {"do": "waitUntil", "until": {"unit": )" +
                  unit + R"(, "state": "Dead"}, "timeout": 1},
        {"do": "kill", "unit": )" +
                  unit + "}");
    EXPECT_EQ(outcome.exitCode, app::kScriptBadStep);
    EXPECT_THAT(outcome.error, HasSubstr("step 11 (kill): unit " + unit + " is dead already"));
    auto hp = [&](const app::JsonOut& snapshot) {
        const std::string text = snapshot.Compact();
        const size_t at = text.find(R"("hp":)", text.find(R"("id":)" + unit + ","));
        return std::stod(text.substr(at + 5));
    };
    ASSERT_GE(outcome.snapshots.size(), 2u);
    EXPECT_DOUBLE_EQ(hp(outcome.snapshots[0]) - hp(outcome.snapshots[1]), 1.5);
}

TEST_F(ScriptSetTest, SetsGameValuesAndStoredSettingsNow) {
    app::ScriptOutcome outcome = Run(std::string(kCountdown) + R"(,
        {"do": "set", "game": "InkRest", "value": 7},
        {"do": "set", "game": "RewardThisLevel", "value": 12.5},
        {"do": "set", "pref": "Diamond", "value": 42},
        {"do": "set", "pref": "CurLevel", "value": null},
        {"do": "snapshot"})");
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    const std::string now = outcome.snapshots[0].Compact();
    EXPECT_THAT(now, HasSubstr(R"("inkRest":7,"rewardThisLevel":12.5,)"));
    EXPECT_THAT(now, HasSubstr(R"("Diamond":42)"));
    EXPECT_THAT(now, testing::Not(HasSubstr(R"("CurLevel":)")));
    EXPECT_EQ(engine::Prefs::GetInt("Diamond"), 42);
}

TEST_F(ScriptSetTest, TheAppHiddenStandsStillUntilShown) {
    app::ScriptOutcome outcome = Run(std::string(kCountdown) + R"(,
        {"do": "appHidden"},
        {"do": "snapshot", "label": "hidden"},
        {"do": "wait", "frames": 30},
        {"do": "snapshot", "label": "still hidden"},
        {"do": "appShown"},
        {"do": "wait", "frames": 30},
        {"do": "snapshot", "label": "shown"})");
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    auto gameTime = [](const app::JsonOut& snapshot) {
        const std::string text = snapshot.Compact();
        return std::stod(text.substr(text.find(R"("gameTime":)") + 11));
    };
    EXPECT_EQ(gameTime(outcome.snapshots[0]), gameTime(outcome.snapshots[1]));
    EXPECT_GT(gameTime(outcome.snapshots[2]), gameTime(outcome.snapshots[1]));
    EXPECT_THAT(outcome.snapshots[1].Compact(), HasSubstr(R"("timeScale":0,)"));
    EXPECT_THAT(outcome.snapshots[2].Compact(), HasSubstr(R"("timeScale":1,)"));
    EXPECT_FALSE(engine::Suspension::Held());
}

TEST_F(ScriptSetTest, AWaitWhileTheAppIsHiddenEndsInsteadOfRunningForEver) {
    // Real time stands still while the game is suspended, so a timeout on it never comes.
    app::ScriptOutcome outcome = Run(std::string(kCountdown) + R"(,
        {"do": "appHidden"},
        {"do": "waitUntil", "until": {"screenOpen": "WinUI"}, "timeout": 1})");
    EXPECT_EQ(outcome.exitCode, app::kScriptWaitFailed);
    EXPECT_THAT(outcome.error,
                HasSubstr("step 6 (waitUntil): real time stood still for 600 frames"));
}

TEST_F(ScriptSetTest, AFailingHostCallIsLoggedAndNotRecorded) {
    // Level 1 won: the game reports it to the host's event log.
    const std::string win = std::string(kCountdown) + R"(,
        {"do": "drag", "ground": [[-6, 0, -1], [6, 0, -1]], "frames": 12},
        {"do": "drag", "ground": [[-6, 0, -3], [6, 0, -3]], "frames": 12},
        {"do": "waitUntil", "until": {"screenOpen": "WinUI"}, "timeout": 120})";
    auto calls = [](const app::ScriptOutcome& outcome) {
        int count = 0;
        for (const app::JsonOut& snapshot : outcome.snapshots) {
            const std::string text = snapshot.Compact();
            for (size_t at = text.find("\"method\":\"KochavaEvent\""); at != std::string::npos;
                 at = text.find("\"method\":\"KochavaEvent\"", at + 1)) {
                ++count;
            }
        }
        return count;
    };
    const app::ScriptOutcome plain = Run(win);
    ASSERT_EQ(plain.exitCode, app::kScriptDone) << plain.error;
    ASSERT_GT(calls(plain), 0);

    const app::ScriptOutcome failing =
        Run(R"({"do": "hostFails", "method": "KochavaEvent", "times": 1},)" + win);
    EXPECT_EQ(failing.exitCode, app::kScriptContentError);
    EXPECT_EQ(failing.error, "1 errors logged during the run");
    EXPECT_EQ(calls(failing), calls(plain) - 1);
    EXPECT_THAT(
        failing.snapshots.back().Compact(),
        HasSubstr(R"(host call \"KochavaEvent\" failed: the script's host fails this call)"));
}

TEST_F(ScriptSetTest, AStepThatCannotBeDoneNamesItsNumber) {
    struct Case {
        std::string steps;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"do": "damage", "unit": 999, "amount": 5})",
                  "step 1 (damage): there is no registered unit 999"},
             Case{R"({"do": "wait", "frames": 1}, {"do": "kill", "unit": 999})",
                  "step 2 (kill): there is no registered unit 999"},
         }) {
        app::ScriptOutcome outcome = Run(c.steps);
        EXPECT_EQ(outcome.exitCode, app::kScriptBadStep) << c.steps;
        EXPECT_THAT(outcome.error, HasSubstr(c.error)) << c.steps;
    }
}

}  // namespace

namespace {

class ScriptHeaderTest : public testing_support::GameTest {};

TEST_F(ScriptHeaderTest, TheScriptNamesItsSceneAndTheCommandLineWins) {
    app::SessionOptions session;
    session.assetsRoot = INKHOLD_ASSETS_DIR;
    const app::Script script = app::ParseScript(R"({"scene": "Sandbox", "steps": []})", "s.json");
    app::ScriptOutcome outcome = app::RunScript(script, session);
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    EXPECT_THAT(outcome.snapshots.back().Compact(), HasSubstr(R"("scene":"Sandbox")"));

    session.firstScene = "Gallery";
    outcome = app::RunScript(script, session);
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    EXPECT_THAT(outcome.snapshots.back().Compact(), HasSubstr(R"("scene":"Gallery")"));

    session.firstScene.clear();
    outcome =
        app::RunScript(app::ParseScript(R"({"scene": "Moon", "steps": []})", "s.json"), session);
    EXPECT_EQ(outcome.exitCode, app::kScriptBadStep);
    EXPECT_THAT(outcome.error, HasSubstr("Moon"));
}

}  // namespace
