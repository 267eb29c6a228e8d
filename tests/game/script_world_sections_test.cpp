// The snapshot's sections for what the game keeps outside the unit registry, on a real run: the
// first scene's delayed call (due 0.2 s after the frame that made it) and the music, then a battle
// of archers whose arrows in flight, pools and hit effects must agree with each other and with the
// units of the same snapshot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/json/json.h"
#include "support/script_test.h"

namespace {

using engine::json::View;
using testing::HasSubstr;

// Lets a script take labelled or repeated snapshots of a real run and checks the sections of the
// resulting JSON. The first test looks for pieces of the compact text at three moments of the
// start. The second parses 80 battle snapshots and compares the sections of each one with one
// another, so a section that lags behind the others by a frame would show.
class ScriptWorldSectionsTest : public testing_support::ScriptTest {};

TEST_F(ScriptWorldSectionsTest, TheFirstFrameShowsTheDelayedCallAndTheMainScreenItsMusic) {
    app::ScriptOutcome outcome = RunSteps(R"(
        {"do": "wait", "frames": 1},
        {"do": "snapshot", "label": "booted"},
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "snapshot", "label": "main"},
        {"do": "wait", "seconds": 1},
        {"do": "snapshot", "label": "a second later"})");
    // The snapshots are indexed in script order below, which is valid only when the script got
    // through all its steps.
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    const std::string booted = outcome.snapshots[0].Compact();
    // The object's own value is passed over: this match ends just before it and the next one
    // starts after it.
    EXPECT_THAT(booted, HasSubstr(R"("delayedCalls":[{"object":)"));
    // The call is made in the first frame, when the clock stands at 1/60 s, so it is due at 0.0167
    // + 0.2 = 0.2167 s, rounded to four places.
    EXPECT_THAT(booted, HasSubstr(R"("component":"GameEntry","method":"toMain","due":0.2167}])"));
    const std::string main = outcome.snapshots[1].Compact();
    // By the time the main screen is open the call has been made, so the list must be empty and no
    // scene load may be left over.
    EXPECT_THAT(main, HasSubstr(R"("delayedCalls":[])"));
    EXPECT_THAT(main, HasSubstr(R"("sceneLoad":{"pending":null,"held":false})"));
    EXPECT_THAT(outcome.snapshots[2].Compact(),
                HasSubstr(R"("music":{"clip":"Audios/bgm","playing":true})"));
}

TEST_F(ScriptWorldSectionsTest, ArrowsInFlightComeFromTheArchersOfTheSameSnapshot) {
    std::string steps = R"(
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "click", "ui": "MainUI/StartGameBtn"},
        {"do": "waitUntil", "until": {"levelState": "CountingDown"}, "timeout": 10},
        {"do": "wait", "seconds": 0.2},
        {"do": "set", "game": "InkRest", "value": 300},
        {"do": "select", "unit": "Archer"},
        {"do": "drag", "ground": [[-5, 0, -2], [5, 0, -2]], "frames": 12},
        {"do": "waitUntil", "until": {"levelState": "Running"}, "timeout": 10})";
    // One snapshot every 3 frames for 240 frames, which is 4 s of battle at 1/60 s a frame. The
    // comma leads each addition because the steps before it end without one.
    for (int i = 0; i < 80; ++i) {
        steps += R"(, {"do": "wait", "frames": 3}, {"do": "snapshot"})";
    }
    app::ScriptOutcome outcome = RunSteps(steps);
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    int arrowsSeen = 0;
    int effectsSeen = 0;
    for (const app::JsonOut& snapshot : outcome.snapshots) {
        const engine::json::Document doc = engine::json::Document::Parse(snapshot.Compact(), "s");
        const View root = doc.Root();
        // Rebuilt for each snapshot, so an arrow is matched only against the archers listed at the
        // same moment.
        std::set<int64_t> archers;
        const View units = *root.Find("units");
        for (size_t i = 0; i < units.Size(); ++i) {
            // The type is looked up before it is read, so a unit listed without one is passed
            // over.
            if (units[i].Find("type") && units[i].Find("type")->AsString() == "Archer") {
                archers.insert(units[i].Find("id")->AsInteger());
            }
        }
        const View pools = *root.Find("pools");
        const View arrows = *root.Find("arrows");
        EXPECT_EQ(pools.Find("arrows")->Find("live")->AsInteger(),
                  static_cast<int64_t>(arrows.Size()));
        for (size_t i = 0; i < arrows.Size(); ++i) {
            const View archer = *arrows[i].Find("archer");
            // Checked before the value is read as an integer; an arrow with no archer id ends the
            // test here and prints the arrow.
            ASSERT_TRUE(archer.IsInteger()) << arrows[i].Dump();
            EXPECT_EQ(archers.count(archer.AsInteger()), 1u) << arrows[i].Dump();
            EXPECT_GT(arrows[i].Find("damage")->AsDouble(), 0);
            ++arrowsSeen;
        }
        const View effects = *root.Find("effects");
        // The effects section lists both kinds together, so the two pools are added up: 2 live
        // hits and 1 live death need 3 entries.
        EXPECT_EQ(pools.Find("hitEffects")->Find("live")->AsInteger() +
                      pools.Find("dieEffects")->Find("live")->AsInteger(),
                  static_cast<int64_t>(effects.Size()));
        effectsSeen += static_cast<int>(effects.Size());
        EXPECT_GT(pools.Find("linePieces")->Find("free")->AsInteger(), 0);
    }
    // Snapshots without arrows or effects pass the checks above trivially, so the run must have
    // shown some of both. An arrow seen in several snapshots counts once for each.
    EXPECT_GT(arrowsSeen, 0);
    EXPECT_GT(effectsSeen, 0);
}

}  // namespace
