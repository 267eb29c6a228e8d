// Delayed calls by name, messages to objects by name, and stepped routines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/routine/calls_by_name.h"
#include "engine/routine/routine.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "support/engine_test.h"
#include "support/test_components.h"

namespace {

using engine::Object;
using engine::Routine;
using engine::World;
using testing_support::Recorder;

// Drives delayed calls, named messages and routines by stepping the engine 1/60 s at a time, and
// reads what they did from a Recorder, a local counter or event list, and the log. Work handed to
// Invoke, Send or Start is tied to an object in the world, so most tests make a Recorder first and
// then call Step. Checks placed between the hand-over and the first Step tell what happens at once
// from what waits for a frame. Expected frames follow from the step: 0.2 s is 12 steps.
class RoutineTest : public testing_support::EngineTest {
protected:
    // The one name goes both to the object, where Messages::Send looks for it, and to the
    // component. The object owns the Recorder, so the reference is good until Owner().Destroy()
    // takes effect.
    Recorder& MakeRecorder(const std::string& name) {
        return *World::Get().CreateObject(name).AddComponent<Recorder>(name);
    }
};

TEST_F(RoutineTest, DelayedCallFiresOnceOnGameTime) {
    Recorder& r = MakeRecorder("entry");
    engine::DelayedCalls::Invoke(r, "Ping", 0.2);
    Step(11);  // 0.183 s
    EXPECT_EQ(r.calls, 0);
    Step(1);  // 0.2 s
    EXPECT_EQ(r.calls, 1);
    Step(30);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(engine::DelayedCalls::PendingCount(), 0u);
}

// A time scale of 0 stops the countdown without dropping the call: 60 frames add nothing to it.
// Once the scale is 1 again the full 0.2 s is still to run, which is 12 frames, and the 13th is
// slack.
TEST_F(RoutineTest, DelayedCallWaitsWhileTimeStands) {
    Recorder& r = MakeRecorder("entry");
    engine::Time::SetTimeScale(0);
    engine::DelayedCalls::Invoke(r, "Ping", 0.2);
    Step(60);
    EXPECT_EQ(r.calls, 0);
    engine::Time::SetTimeScale(1);
    Step(13);
    EXPECT_EQ(r.calls, 1);
}

// 30 steps are 0.5 s, well past the 0.1 s delay, so the call has come due with its target gone. It
// must leave the pending list quietly, as a vanished target is no error.
TEST_F(RoutineTest, DelayedCallIsDroppedWhenTargetIsGone) {
    Recorder& r = MakeRecorder("entry");
    engine::DelayedCalls::Invoke(r, "Ping", 0.1);
    r.Owner().Destroy();
    Step(30);
    EXPECT_EQ(engine::DelayedCalls::PendingCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// The refusal comes inside Invoke: no Step is made, yet nothing is pending and the error already
// quotes the name.
TEST_F(RoutineTest, UnpublishedMethodIsRefused) {
    Recorder& r = MakeRecorder("entry");
    engine::DelayedCalls::Invoke(r, "toMain", 0.2);
    EXPECT_EQ(engine::DelayedCalls::PendingCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"toMain\""), 1);
}

TEST_F(RoutineTest, MessagesAreDeliveredOnTheFrameAndUnknownsLoggedOnce) {
    Recorder& ads = MakeRecorder("AdsManager");
    engine::Messages::Send("AdsManager", "Say", "2");
    EXPECT_EQ(ads.lastText, "");  // queued, not delivered inside Send
    engine::Messages::Send("Nobody", "Say", "2");
    // The object exists here but has no such message to receive, so this error names the method,
    // where the one before names the object.
    engine::Messages::Send("AdsManager", "OnRewardVideoFinish", "2");
    Step();
    EXPECT_EQ(ads.lastText, "2");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "unknown object \"Nobody\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "OnRewardVideoFinish"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 2);
}

// The counter reads 1, 2, 3 at the three awaits and 103 once the loop is left, so a value of 100
// or more means the routine ran to its end. The routine keeps a bare pointer, so the int must
// outlive it.
Routine countFrames(int* counter) {
    for (int i = 0; i < 3; ++i) {
        ++*counter;
        co_await engine::NextFrame{};
    }
    *counter += 100;
}

TEST_F(RoutineTest, RoutineRunsToFirstAwaitThenOncePerFrame) {
    Recorder& host = MakeRecorder("host");
    int counter = 0;
    // Start itself runs the routine up to its first await, which is why the counter is 1 before
    // any Step.
    engine::RoutineHandle handle = engine::Routines::Start(host, countFrames(&counter));
    EXPECT_EQ(counter, 1);
    Step();
    EXPECT_EQ(counter, 2);
    // The first of these two frames brings the counter to 3, the second leaves the loop and adds
    // 100.
    Step(2);
    EXPECT_EQ(counter, 103);
    EXPECT_FALSE(engine::Routines::IsRunning(handle));
}

// The real-time wait begins only when the game-time wait is over, so the second frame number
// depends on the first.
Routine waitBoth(std::vector<std::string>* events) {
    co_await engine::WaitSeconds{0.5};
    events->push_back("game " + std::to_string(engine::Time::FrameCount()));
    co_await engine::WaitRealSeconds{0.5};
    events->push_back("real " + std::to_string(engine::Time::FrameCount()));
}

TEST_F(RoutineTest, WaitsOnGameTimeAndRealTime) {
    Recorder& host = MakeRecorder("host");
    std::vector<std::string> events;
    engine::Routines::Start(host, waitBoth(&events));
    Step(10);
    engine::Time::SetTimeScale(0.5f);  // game time now runs at half speed
    // 10 + 70 makes exactly the 80 frames needed, so a wait that ended even one frame late would
    // leave its event out.
    Step(70);
    // 10 frames of 1/60 s + 40 frames of 1/120 s = 0.5 s of game time at frame 50; then 30 frames
    // of real time.
    EXPECT_THAT(events, testing::ElementsAre("game 50", "real 80"));
}

TEST_F(RoutineTest, RoutineEndsWithItsHost) {
    Recorder& host = MakeRecorder("host");
    int counter = 0;
    engine::RoutineHandle handle = engine::Routines::Start(host, countFrames(&counter));
    // The routine stands at its first await here. Had it gone on, five steps would have been
    // enough to reach 103.
    host.Owner().Destroy();
    Step(5);
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(engine::Routines::IsRunning(handle));
}

// The scene name is taken by value because the coroutine keeps its own copy across the await; a
// reference to the caller's temporary string would dangle. The operation stays in a local so that
// isDone can be read after resuming, which happens for a failed load too.
Routine loadThenNote(std::string scene, std::vector<std::string>* events) {
    engine::AsyncOperationPtr load = engine::Scenes::LoadAsync(scene);
    events->push_back("requested at frame " + std::to_string(engine::Time::FrameCount()));
    co_await load;
    events->push_back("resumed at frame " + std::to_string(engine::Time::FrameCount()) + " in " +
                      engine::Scenes::ActiveName() + (load->isDone ? " done" : " not done"));
}

TEST_F(RoutineTest, AwaitedAsyncLoadResumesAfterLoadOnPersistentHost) {
    WriteAsset("Scenes/Menu.json", R"({"objects": [{"name": "MenuThing"}]})");
    WriteAsset("Scenes/Battle.json", R"({"objects": [{"name": "LogicRoot"}]})");
    ASSERT_TRUE(engine::Scenes::LoadNow("Menu"));
    Recorder& host = MakeRecorder("CoroutineTool");
    // Without this the host would go with the Menu scene, and its routine would end before it
    // could note the resume.
    host.Owner().SetPersistent();
    Recorder& local = MakeRecorder("SceneLocal");
    std::vector<std::string> events;
    int localCounter = 0;

    Step();  // frame 1
    engine::Routines::Start(host, loadThenNote("Battle", &events));
    engine::Routines::Start(local, countFrames(&localCounter));
    Step();  // frame 2: the load waits a frame
    EXPECT_EQ(engine::Scenes::ActiveName(), "Menu");
    Step();  // frame 3 ends with the new scene
    EXPECT_EQ(engine::Scenes::ActiveName(), "Battle");
    EXPECT_EQ(events.size(), 1u);
    Step();  // frame 4 resumes the routine
    EXPECT_THAT(events,
                testing::ElementsAre("requested at frame 1", "resumed at frame 4 in Battle done"));
    EXPECT_NE(World::Get().Find("CoroutineTool"), nullptr);
    EXPECT_EQ(World::Get().Find("MenuThing"), nullptr);
    EXPECT_NE(World::Get().Find("LogicRoot"), nullptr);
    EXPECT_EQ(engine::Routines::RunningCount(), 0u);
    EXPECT_EQ(localCounter, 3);  // the scene-local routine ended with its scene
}

// A failed load must still wake its waiter, or the routine would hang for good. The check is on
// "not done", since plain "done" ends both outcomes.
TEST_F(RoutineTest, FailedAsyncLoadResumesAsNotDone) {
    UseScratchAssets();
    Recorder& host = MakeRecorder("CoroutineTool");
    std::vector<std::string> events;
    engine::Routines::Start(host, loadThenNote("Missing", &events));
    Step(4);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_THAT(events[1], testing::EndsWith("not done"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "scene \"Missing\" not found"), 1);
}

// The await comes first so that the exception is thrown while a frame is being stepped, not inside
// Start.
Routine failing() {
    co_await engine::NextFrame{};
    throw std::runtime_error("no LogicRoot");
}

// The exception stops at the engine: Step returns normally, the routine counts as ended, and the
// log line names the host's component type and object along with the exception's text.
TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds) {
    Recorder& host = MakeRecorder("host");
    engine::RoutineHandle handle = engine::Routines::Start(host, failing());
    Step(2);
    EXPECT_FALSE(engine::Routines::IsRunning(handle));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Recorder on \"host\" failed: no LogicRoot"), 1);
}

}  // namespace
