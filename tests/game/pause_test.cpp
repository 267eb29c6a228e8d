// The pause screen holds the whole battle: every clock stands still and nothing of the battle
// moves, and after Resume the battle goes on as if it had never stopped; Home leaves the level
// with progress kept. Played through scripts on the real game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/script/script_runner.h"
#include "engine/time/suspension.h"
#include "support/script_test.h"

namespace {

// Level 1 running with a stroke of knights fighting, then `middle`, then eight seconds more.
std::string battle(const std::string& middle) {
    return R"({"seed": 3, "steps": [
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "click", "ui": "MainUI/StartGameBtn"},
        {"do": "waitUntil", "until": {"levelState": "Running"}, "timeout": 10},
        {"do": "drag", "ground": [[-6, 0, -1], [6, 0, 1]], "frames": 10},
        {"do": "wait", "seconds": 2},)" +
           middle + R"(
        {"do": "wait", "seconds": 8}]})";
}

constexpr const char* kPauseAndResume = R"(
    {"do": "click", "ui": "GameUI/PauseBtn"},
    {"do": "snapshot", "label": "paused"},
    {"do": "wait", "frames": 240},
    {"do": "snapshot", "label": "still paused"},
    {"do": "click", "ui": "PauseUI/Panel/ResumeBtn"},)";

// The state of the game in a snapshot: without its label, its clocks and frame count (which a
// pause rightly moves) and the events since the snapshot before (which the pause's own snapshots
// split differently).
std::string gameState(const std::string& snapshot) {
    static const std::regex clocks(
        R"re("(label|frame|gameTime|realTime|physicsTime)": [^,\n]*,?\n *)re");
    return std::regex_replace(snapshot.substr(0, snapshot.find("\"events\"")), clocks, "");
}

class PauseTest : public testing_support::ScriptTest {
protected:
    app::ScriptOutcome Run(const std::string& text) { return RunScriptText(text); }
};

TEST_F(PauseTest, APausedBattleResumesExactlyWhereItStopped) {
    app::ScriptOutcome straight = Run(battle(""));
    app::ScriptOutcome paused = Run(battle(kPauseAndResume));
    ASSERT_EQ(straight.exitCode, app::kScriptDone) << straight.error;
    ASSERT_EQ(paused.exitCode, app::kScriptDone) << paused.error;
    ASSERT_EQ(paused.snapshots.size(), 3u);

    // Held: nothing moved and no clock ran in 240 frames.
    const std::string during = paused.snapshots[0].Pretty();
    const std::string later = paused.snapshots[1].Pretty();
    EXPECT_THAT(during, testing::HasSubstr(R"("name": "PauseUI")"));
    static const std::regex clocks(R"re("(gameTime|realTime|physicsTime)": [^,\n]*)re");
    std::smatch held;
    for (std::string text = during; std::regex_search(text, held, clocks);) {
        EXPECT_NE(later.find(held[0].str()), std::string::npos) << held[0] << " moved while paused";
        text = held.suffix();
    }
    EXPECT_EQ(gameState(during), gameState(later));

    // Resumed: the same battle, unit by unit, as the one that never stopped.
    const std::string a = gameState(straight.snapshots.back().Pretty());
    const std::string b = gameState(paused.snapshots.back().Pretty());
    EXPECT_THAT(a, testing::HasSubstr(R"("type": "Knight")"));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(engine::Suspension::Held());
}

TEST_F(PauseTest, HomeLeavesTheLevelWithProgressKeptAndReleasesTheGame) {
    app::ScriptOutcome run = Run(battle(R"(
        {"do": "click", "ui": "GameUI/PauseBtn"},
        {"do": "click", "ui": "PauseUI/Panel/HomeBtn"},
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},)"));
    ASSERT_EQ(run.exitCode, app::kScriptDone) << run.error;
    const std::string end = run.snapshots.back().Pretty();
    EXPECT_THAT(end, testing::HasSubstr(R"("scene": "Main")"));
    EXPECT_THAT(end, testing::HasSubstr(R"("levelState": "Waitting")"));
    EXPECT_THAT(end, testing::Not(testing::HasSubstr("PauseUI")));
    EXPECT_THAT(end, testing::Not(testing::HasSubstr(R"("CurLevel")")));  // still level 1
    EXPECT_FALSE(engine::Suspension::Held());
}

}  // namespace
