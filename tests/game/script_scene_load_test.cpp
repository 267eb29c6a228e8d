// Scripts holding a scene load to act while it waits: the battle's scene load held after the start
// button, the game seen half-way, the load let go; and each misuse of the hold named by its step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "support/script_test.h"

namespace {

using testing::HasSubstr;

class ScriptSceneLoadTest : public testing_support::ScriptTest {};

constexpr const char* kHeldStart = R"(
    {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
    {"do": "holdSceneLoad"},
    {"do": "click", "ui": "MainUI/StartGameBtn"},
    {"do": "waitUntil", "until": {"loadPending": "Scene1"}, "timeout": 5},
    {"do": "wait", "frames": 30})";

TEST_F(ScriptSceneLoadTest, AHeldLoadWaitsUntilReleasedAndTheSnapshotShowsIt) {
    app::ScriptOutcome outcome = RunSteps(std::string(kHeldStart) + R"(,
        {"do": "snapshot", "label": "held"},
        {"do": "releaseSceneLoad"},
        {"do": "waitUntil", "until": {"levelState": "CountingDown"}, "timeout": 5},
        {"do": "snapshot", "label": "counting down"})");
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    const engine::json::Document held =
        engine::json::Document::Parse(outcome.snapshots[0].Compact(), "held");
    EXPECT_EQ(held.Root().Find("scene")->AsString(), "Main");
    EXPECT_EQ(held.Root().Find("sceneLoad")->Dump(), R"({"pending":"Scene1","held":true})");
    // The game's routine waits on the load all the while.
    EXPECT_THAT(held.Root().Find("routines")->Dump(), HasSubstr(R"("load":"Scene1")"));
    const std::string after = outcome.snapshots[1].Compact();
    EXPECT_THAT(after, HasSubstr(R"("scene":"Scene1")"));
    EXPECT_THAT(after, HasSubstr(R"("sceneLoad":{"pending":null,"held":false})"));
}

TEST_F(ScriptSceneLoadTest, AHoldForFramesEndsByItself) {
    app::ScriptOutcome outcome = RunSteps(R"(
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "holdSceneLoad", "frames": 40},
        {"do": "click", "ui": "MainUI/StartGameBtn"},
        {"do": "wait", "frames": 30},
        {"do": "snapshot", "label": "still held"},
        {"do": "waitUntil", "until": {"levelState": "CountingDown"}, "timeout": 5},
        {"do": "releaseSceneLoad"})");
    EXPECT_EQ(outcome.exitCode, app::kScriptBadStep);
    EXPECT_THAT(outcome.snapshots[0].Compact(), HasSubstr(R"("scene":"Main")"));
    EXPECT_THAT(outcome.error, HasSubstr("step 7 (releaseSceneLoad): no scene load is held"));
    EXPECT_THAT(outcome.snapshots.back().Compact(), HasSubstr(R"("scene":"Scene1")"));
}

TEST_F(ScriptSceneLoadTest, MisusesOfTheHoldNameTheirStep) {
    struct Misuse {
        const char* steps;
        const char* error;
    };
    const Misuse misuses[] = {
        {R"({"do": "releaseSceneLoad"})", "step 1 (releaseSceneLoad): no scene load is held"},
        {R"({"do": "holdSceneLoad"}, {"do": "holdSceneLoad", "frames": 3})",
         "step 2 (holdSceneLoad): scene loads are held already: release them first"},
        {R"({"do": "holdSceneLoad"},
            {"do": "waitUntil", "until": {"loadPending": "Scene1"}, "timeout": 0.2})",
         "step 2 (waitUntil): a load of scene \"Scene1\" waiting (no load waits) did not come"},
    };
    for (const Misuse& misuse : misuses) {
        app::ScriptOutcome outcome = RunSteps(misuse.steps);
        EXPECT_NE(outcome.exitCode, app::kScriptDone) << misuse.steps;
        EXPECT_THAT(outcome.error, HasSubstr(misuse.error)) << misuse.steps;
    }
}

}  // namespace
