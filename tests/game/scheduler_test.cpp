// The game's scheduler: delayed calls on real time, keyed loops, self-ending checks, per-frame
// updates and stepped routines that outlive scenes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "game/core/coroutine_tool.h"
#include "support/game_test.h"

namespace {

using inkhold::CoroutineTool;
using testing::ElementsAre;

// Steps the shared CoroutineTool frame by frame and checks which callbacks ran, when, and in what
// order. Callbacks built by Note append their name to calls, so the order of the entries is the
// order of firing. Each test registers work, steps, then compares the journal, because delayed
// calls, loops and updates run during a step and not at registration. At normal time scale a frame
// lasts 1/60 s, so sixty steps make one second. Googletest builds a new fixture for each test, so
// calls starts out empty.
class SchedulerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        tool = &CoroutineTool::Instance();
    }
    CoroutineTool* tool = nullptr;
    std::vector<std::string> calls;
    CoroutineTool::ValueCallBack Note(const std::string& name) {
        // The name is captured by value because the callback runs frames later, when a temporary
        // argument would be gone.
        return [this, name](std::any) { calls.push_back(name); };
    }
};

TEST_F(SchedulerTest, DelayedCallsFireOnceOnRealTimeInSchedulingOrder) {
    // Both calls fall due at the same moment, so "b" before "a" shows scheduling order; sorting by
    // name would fail.
    tool->CallMethodAfterSeconds(Note("b"), {}, 1.0f);
    tool->CallMethodAfterSeconds(Note("a"), {}, 1.0f);
    tool->CallMethodAfterSeconds(Note("zero"), {}, 0.0f);
    engine::Time::SetTimeScale(0);  // real time keeps running
    Step(1);
    EXPECT_THAT(calls, ElementsAre("zero"));
    // 59 of the 60 frames are done here, so the one-second calls must still be waiting.
    Step(58);
    EXPECT_THAT(calls, ElementsAre("zero"));
    Step(1);  // 1 s after scheduling
    EXPECT_THAT(calls, ElementsAre("zero", "b", "a"));
    Step(60);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SchedulerTest, CallScheduledFromACallbackFiresInTheSameWalk) {
    tool->CallMethodAfterSeconds(
        [&](std::any param) {
            // The any_cast needs the exact type, hence the std::string passed below; a bare
            // literal would arrive as a const char* and throw.
            calls.push_back(std::any_cast<std::string>(param));
            tool->CallMethodAfterSeconds(Note("nested"), {}, 0);
        },
        std::string("outer"), 0);
    Step();
    EXPECT_THAT(calls, ElementsAre("outer", "nested"));
}

TEST_F(SchedulerTest, LoopsStartAndStopAtTheNextPass) {
    tool->StartLoop("k", [&] { calls.push_back("a"); });
    tool->StartLoop("k", [&] { calls.push_back("b"); });  // replaces a before it ever runs
    Step(2);
    EXPECT_THAT(calls, ElementsAre("b", "b"));
    calls.clear();
    tool->StopLoop("k");
    tool->StartLoop("k", [&] { calls.push_back("c"); });  // stop then start: replaced, no error
    Step();
    EXPECT_THAT(calls, ElementsAre("c"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    calls.clear();
    tool->StartLoop("k", [&] { calls.push_back("d"); });  // running: dropped with the key logged
    Step();
    EXPECT_THAT(calls, ElementsAre("c"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "k"), 1);
    tool->StopAllLoops();
    calls.clear();
    Step();
    EXPECT_TRUE(calls.empty());
}

TEST_F(SchedulerTest, SelfEndingCheckAndKeyConflicts) {
    int checks = 0;
    tool->StartUpdate("once", [&](std::any) { return ++checks > 0; }, Note("stopped"), {});
    // The key is taken from registration on: this throws although the first check has not run yet.
    EXPECT_THROW(tool->StartUpdate("once", [](std::any) { return false; }, Note("x"), {}),
                 engine::EngineError);
    Step(3);
    EXPECT_EQ(checks, 1);
    EXPECT_THAT(calls, ElementsAre("stopped"));
}

TEST_F(SchedulerTest, MonoUpdatesGetGameTimeAndRunOnceMoreAfterStop) {
    std::vector<float> deltas;
    tool->StartMonoUpdate("u", [&](std::any, std::any, float dt) { deltas.push_back(dt); }, {}, {});
    EXPECT_TRUE(tool->cheakUpdateKey("u"));
    EXPECT_THROW(tool->StartMonoUpdate("u", [](std::any, std::any, float) {}, {}, {}),
                 engine::EngineError);
    Step();
    engine::Time::SetTimeScale(0);
    // The stop lets one last call through, so three more steps add a single delta, and that is
    // exactly 0 because game time stands still.
    tool->StopMonoUpdate("u");
    Step(3);
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_NEAR(deltas[0], 1.0 / 60, 1e-6);
    EXPECT_EQ(deltas[1], 0.0f);
    EXPECT_FALSE(tool->cheakUpdateKey("u"));
}

TEST_F(SchedulerTest, FiredCallsAreRemovedEvenWhenALaterOneFails) {
    tool->CallMethodAfterSeconds(Note("first"), {}, 0);
    tool->CallMethodAfterSeconds([](std::any) { throw engine::EngineError("broken"); }, {}, 0);
    tool->CallMethodAfterSeconds(Note("after"), {}, 0);
    Step();
    EXPECT_THAT(calls, ElementsAre("first"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "broken"), 1);
    Step();
    // The throw ended the previous walk before "after" was reached. Had the failed call stayed
    // queued, it would throw again ahead of "after" here.
    EXPECT_THAT(calls, ElementsAre("first", "after"));
}

engine::Routine countFrames(int* frames) {
    for (;;) {
        // Counts before suspending, so every resume adds one. The pointer must stay valid for as
        // long as the routine is resumed.
        ++*frames;
        co_await engine::NextFrame{};
    }
}

TEST_F(SchedulerTest, SchedulerAndItsRoutinesSurviveSceneChanges) {
    WriteAsset("Scenes/Main.json", R"({"objects": [{"name": "Showcase"}]})");
    int frames = 0;
    tool->StartSteppedRoutine(countFrames(&frames));
    engine::Scenes::Load("Main");  // in the same frame the scheduler was made
    Step(3);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Main");
    EXPECT_NE(engine::World::Get().Find("CoroutineTool"), nullptr);
    // One run more than the three steps, so the scene change neither ended nor restarted the
    // count.
    EXPECT_EQ(frames, 4);
    tool->CallMethodAfterSeconds(Note("still here"), {}, 0);
    Step();
    EXPECT_THAT(calls, ElementsAre("still here"));
}

}  // namespace
