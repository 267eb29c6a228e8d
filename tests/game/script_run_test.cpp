// Running scripts on the real game: strokes dragged on the ground become the formations the
// drawing rules give, steps that cannot be done fail the run with their number, and the same
// script gives the same dump bytes run after run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script/script_runner.h"
#include "app/script/script_session.h"
#include "app/script/snapshot.h"
#include "engine/core/log.h"
#include "engine/host/host_bridge.h"
#include "engine/host/recording_host.h"
#include "engine/host/services.h"
#include "engine/json/json.h"
#include "game/battle/unit_manager.h"
#include "game/core/game_controller.h"
#include "support/game_test.h"

namespace {

using app::ScriptOutcome;
using inkhold::UnitManager;
using inkhold::UnitType;

// Level 1 from a fresh start, in its countdown, after the selection row has picked its first
// toggle (0.1 s in), so that a select step is not undone by it.
constexpr const char* kLevelOneCountdown = R"(
    {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
    {"do": "click", "ui": "MainUI/StartGameBtn"},
    {"do": "waitUntil", "until": {"levelState": "CountingDown"}, "timeout": 10},
    {"do": "wait", "seconds": 0.2})";

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScriptRunTest : public testing_support::GameTest {
protected:
    ScriptOutcome Run(const std::string& text) {
        return app::RunScript(app::ParseScript(text, "test.json"), Session());
    }
    // Steps after the level-one countdown prelude.
    ScriptOutcome RunInCountdown(const std::string& steps) {
        return Run(std::string(R"({"steps": [)") + kLevelOneCountdown + "," + steps + "]}");
    }
    app::SessionOptions Session() const {
        app::SessionOptions session;
        session.assetsRoot = INKHOLD_ASSETS_DIR;
        return session;
    }
    std::filesystem::path Scratch() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        scratch_ = std::filesystem::temp_directory_path() /
                   ("inkhold-script-" + std::string(info->name()));
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
        return scratch_;
    }
    void TearDown() override {
        GameTest::TearDown();
        if (!scratch_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_, ignored);
        }
    }

private:
    std::filesystem::path scratch_;
};

struct Formation {
    const char* name;
    const char* unit;
    const char* drag;  // the drag step's fields
    UnitType type;
    std::vector<engine::Vec3> soldiers;
    int inkLeft;
};
void PrintTo(const Formation& f, std::ostream* out) {
    *out << f.name;
}

class ScriptRunFormation : public ScriptRunTest, public testing::WithParamInterface<Formation> {};

// A drag presses at the first point, moves in even ground steps (one a frame) and lifts at the
// last. The drawing records the finger where each move starts, so the lift point is not part of
// the stroke; soldiers stand along the recorded stroke every spacing (knight 3, archer 2, giant
// 4), the first one spacing from its start, each paid with ink (100 at ink level 1) while it
// lasts: knight 5, archer 6, giant 40.
TEST_P(ScriptRunFormation, DraggedStrokesPlaceSoldiersByTheDrawingRules) {
    const Formation& f = GetParam();
    ScriptOutcome outcome = RunInCountdown(std::string(R"({"do": "select", "unit": ")") + f.unit +
                                           R"("}, {"do": "drag", )" + f.drag + "}");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
    std::vector<engine::Vec3> placed;
    for (const auto& [id, unit] : UnitManager::Instance().PlayerUnits) {
        if (unit->UType != UnitType::Castle) {
            EXPECT_EQ(unit->UType, f.type);
            placed.push_back(unit->GetTransform().Position());
        }
    }
    ASSERT_EQ(placed.size(), f.soldiers.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NEAR(placed[i].x, f.soldiers[i].x, 1e-3) << "soldier " << i;
        EXPECT_NEAR(placed[i].y, f.soldiers[i].y, 1e-3) << "soldier " << i;
        EXPECT_NEAR(placed[i].z, f.soldiers[i].z, 1e-3) << "soldier " << i;
    }
    EXPECT_EQ(inkhold::GameController::Instance().InkRest, f.inkLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Script, ScriptRunFormation,
    testing::Values(
        // 12 steps of 1: recorded x = -6 .. 5, 11 long: knights at 3, 6, 9 from the start.
        Formation{"KnightsOnAStraightStroke",
                  "Knight",
                  R"("ground": [[-6, 0, -1], [6, 0, -1]], "frames": 12)",
                  UnitType::Knight,
                  {{-3, 0, -1}, {0, 0, -1}, {3, 0, -1}},
                  85},
        // 12 steps of 0.75 with the corner on the 6th: recorded 8.25 long, archers at 2, 4, 6, 8
        // along it, the last two past the corner.
        Formation{"ArchersAroundACorner",
                  "Archer",
                  R"("ground": [[-4, 0, -2], [0.5, 0, -2], [0.5, 0, -6.5]], "frames": 12)",
                  UnitType::Archer,
                  {{-2, 0, -2}, {0, 0, -2}, {0.5, 0, -3.5}, {0.5, 0, -5.5}},
                  76},
        // Recorded 13 long: room for giants at 4, 8 and 12, ink for two.
        Formation{"GiantsUntilTheInkRunsOut",
                  "Giant",
                  R"("ground": [[-7, 0, -2], [7, 0, -2]], "frames": 14)",
                  UnitType::Giant,
                  {{-3, 0, -2}, {1, 0, -2}},
                  20}),
    [](const testing::TestParamInfo<Formation>& info) { return info.param.name; });

struct RunFailure {
    const char* name;
    const char* steps;
    int exitCode;
    const char* message;
};
void PrintTo(const RunFailure& f, std::ostream* out) {
    *out << f.name;
}

class ScriptRunFailure : public ScriptRunTest, public testing::WithParamInterface<RunFailure> {};

TEST_P(ScriptRunFailure, StopsTheRunNamingTheStep) {
    const RunFailure& f = GetParam();
    ScriptOutcome outcome = Run(std::string(R"({"steps": [)") + f.steps + "]}");
    EXPECT_EQ(outcome.exitCode, f.exitCode);
    EXPECT_THAT(outcome.error, testing::HasSubstr(f.message));
    // The run still ends with a snapshot of where it stopped.
    ASSERT_FALSE(outcome.snapshots.empty());
    EXPECT_THAT(
        outcome.snapshots.back().Compact(),
        testing::StartsWith("{\"label\":" + engine::json::Quote("failed: " + outcome.error)));
}

INSTANTIATE_TEST_SUITE_P(
    Script, ScriptRunFailure,
    testing::Values(
        RunFailure{"UIBeforeThereIsAny", R"({"do": "click", "ui": "MainUI/StartGameBtn"})",
                   app::kScriptBadStep, "step 1 (click): there is no UI root yet"},
        RunFailure{"UnknownUIPath",
                   R"({"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
                      {"do": "pointerDown", "ui": "MainUI/NoSuchBtn"})",
                   app::kScriptBadStep,
                   "step 2 (pointerDown): no UI object at \"MainUI/NoSuchBtn\" under the UI root"},
        // With 500 diamonds the paid upgrade shows and the free one is hidden.
        RunFailure{"InactiveUIObject",
                   R"({"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
                      {"do": "wait", "frames": 2},
                      {"do": "click", "ui": "MainUI/InkPanel/InkFreeBtn"})",
                   app::kScriptBadStep,
                   "step 3 (click): the UI object \"MainUI/InkPanel/InkFreeBtn\" is not active"},
        RunFailure{"AnswerWithoutAnAdvertisement",
                   R"({"do": "wait", "frames": 30}, {"do": "answer", "ad": "reward", "text": "2"})",
                   app::kScriptBadStep,
                   "step 2 (answer): no rewarded advertisement waits for an answer"},
        RunFailure{"WaitUntilTimesOut",
                   R"({"do": "wait", "frames": 1},
                      {"do": "waitUntil", "until": {"screenOpen": "WinUI"}, "timeout": 0.5})",
                   app::kScriptWaitFailed,
                   "step 2 (waitUntil): screen WinUI open did not come within 0.5 s"},
        RunFailure{"GameTimeStandsStill",
                   R"({"do": "timeScale", "value": 0}, {"do": "wait", "seconds": 1})",
                   app::kScriptWaitFailed, "step 2 (wait): game time stood still"}),
    [](const testing::TestParamInfo<RunFailure>& info) { return info.param.name; });

TEST_F(ScriptRunTest, AWaitUntilTimeoutIsRealTimeAndTheLastSnapshotShowsWhere) {
    ScriptOutcome outcome = Run(R"({"steps": [
        {"do": "waitUntil", "until": {"levelState": "Win"}, "timeout": 1}]})");
    EXPECT_EQ(outcome.exitCode, app::kScriptWaitFailed);
    EXPECT_EQ(outcome.frames, 60);
    EXPECT_THAT(outcome.error, testing::HasSubstr("level state Win (it is Waitting)"));
    EXPECT_THAT(outcome.snapshots.back().Compact(), testing::HasSubstr(R"("frame":60,)"));
}

TEST_F(ScriptRunTest, SnapshotsReportEachEventOnceAndAdsWaitForTheirAnswer) {
    ScriptOutcome outcome = Run(R"({"steps": [
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "click", "ui": "MainUI/MaxTestLevelBtn"},
        {"do": "click", "ui": "TestMaxLevelUI/Panel/AdsBtn"},
        {"do": "snapshot", "label": "asked"},
        {"do": "wait", "frames": 30},
        {"do": "answer", "ad": "reward", "text": "2"},
        {"do": "waitUntil", "until": {"screenOpen": "GameUI"}, "timeout": 5}]})");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
    ASSERT_EQ(outcome.snapshots.size(), 2u);
    const std::string asked = outcome.snapshots[0].Compact();
    const std::string end = outcome.snapshots[1].Compact();
    EXPECT_THAT(asked, testing::HasSubstr(R"({"method":"ShowRewardVideo","args":[]})"));
    EXPECT_THAT(asked, testing::HasSubstr(R"("isTestMaxLevel":false)"));
    EXPECT_THAT(asked, testing::HasSubstr(R"({"kind":"initialize"})"));
    EXPECT_THAT(end, testing::Not(testing::HasSubstr("ShowRewardVideo")));
    EXPECT_THAT(end, testing::Not(testing::HasSubstr(R"({"kind":"initialize"})")));
    EXPECT_THAT(end, testing::HasSubstr(R"("isTestMaxLevel":true)"));
    EXPECT_THAT(end, testing::HasSubstr(R"("bonus_level_show")"));
}

// The recorders keep only their latest entries in a long run, but a snapshot still lists every
// one since the one before, however many came.
TEST_F(ScriptRunTest, ASnapshotListsEverythingSinceTheLastOnePastTheRecordersBound) {
    app::Snapshots snapshots;
    ASSERT_EQ(app::StartSession(Session()), "");
    auto eventCount = [&](const char* label, const char* kind) {
        const engine::json::Document taken =
            engine::json::Document::Parse(snapshots.Take(label).Compact(), label);
        return taken.Root().Find("events")->Find(kind)->Size();
    };
    const size_t many = 3 * engine::RecordingHost::kKeptCalls;
    for (size_t i = 0; i < many; ++i) {
        engine::Host::Call("Ping", {std::to_string(i)});
        engine::Services::Haptic().Pulse(engine::HapticKind::LightImpact);
    }
    EXPECT_EQ(eventCount("first", "hostCalls"), many);

    for (size_t i = 0; i < many; ++i) {
        engine::Services::Haptic().Pulse(engine::HapticKind::LightImpact);
        engine::Log::Info("hit");
    }
    engine::Host::Call("Ping", {"last"});
    const engine::json::Document second =
        engine::json::Document::Parse(snapshots.Take("second").Compact(), "second");
    const engine::json::View events = *second.Root().Find("events");
    EXPECT_EQ(events.Find("hostCalls")->Size(), 1u);
    EXPECT_EQ(events.Find("haptics")->Size(), many);
    EXPECT_EQ(events.Find("log")->Size(), many);
}

TEST_F(ScriptRunTest, TheSameScriptTwiceGivesTheSameDumpBytes) {
    const std::filesystem::path dir = Scratch();
    {
        std::ofstream(dir / "run.json") << R"({"seed": 4, "steps": [
            {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
            {"do": "click", "ui": "MainUI/StartGameBtn"},
            {"do": "waitUntil", "until": {"levelState": "Running"}, "timeout": 10},
            {"do": "drag", "ground": [[-6, 0, -1], [6, 0, 1]], "frames": 10},
            {"do": "snapshot"},
            {"do": "wait", "seconds": 8}]})";
    }
    std::string dumps[2];
    for (std::string& dump : dumps) {
        std::ostringstream out;
        app::ScriptFileOptions options{dir / "run.json", dir / "run.jsonl", Session()};
        ASSERT_EQ(app::RunScriptFile(options, out), 0) << out.str();
        EXPECT_THAT(out.str(), testing::HasSubstr("6 steps in"));
        dump = readAll(dir / "run.jsonl");
    }
    EXPECT_EQ(std::count(dumps[0].begin(), dumps[0].end(), '\n'), 2);
    EXPECT_THAT(dumps[0], testing::HasSubstr(R"("type":"Knight","state")"));
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(ScriptRunTest, ABadScriptFileExitsWithTwoAndTheStep) {
    const std::filesystem::path dir = Scratch();
    std::ofstream(dir / "bad.json") << R"({"steps": [{"do": "wait", "frames": 1}, {"do": "fly"}]})";
    std::ostringstream out;
    EXPECT_EQ(app::RunScriptFile({dir / "bad.json", {}, Session()}, out), app::kScriptBadStep);
    EXPECT_THAT(out.str(), testing::HasSubstr("bad.json: step 2 (fly): unknown step kind"));
}

TEST_F(ScriptRunTest, ADataFolderKeepsProgressAndStaysOutOfTheDump) {
    const std::filesystem::path dir = Scratch();
    app::SessionOptions session = Session();
    session.dataDirectory = dir / "data";
    std::filesystem::create_directories(session.dataDirectory);
    std::ofstream(session.dataDirectory / "prefs.json") << "{ damaged";
    app::Script script = app::ParseScript(R"({"prefs": {"Diamond": 42}, "steps": []})", "t.json");
    const std::string first = app::RunScript(script, session).snapshots.back().Compact();
    EXPECT_THAT(first, testing::HasSubstr("prefs: <data-dir>/prefs.json is damaged"));
    EXPECT_THAT(first, testing::Not(testing::HasSubstr(session.dataDirectory.string())));

    script.prefs.clear();
    const std::string second = app::RunScript(script, session).snapshots.back().Compact();
    EXPECT_THAT(second, testing::HasSubstr(R"("prefs":{"Diamond":42})"));
}

}  // namespace
