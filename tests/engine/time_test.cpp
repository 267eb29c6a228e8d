// The run's clocks as the frame loop drives them.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "support/engine_test.h"
#include "support/test_components.h"

namespace {

using testing_support::Recorder;

class TimeTest : public testing_support::EngineTest {};

TEST_F(TimeTest, FrameAndPhysicsTimeFollowRealTime) {
    Step(30);  // half a second
    EXPECT_NEAR(engine::Time::RealTimeSinceStartup(), 0.5, 1e-9);
    EXPECT_NEAR(engine::Time::GameTime(), 0.5, 1e-6);
    EXPECT_NEAR(engine::Time::DeltaTime(), 1.0 / 60, 1e-7);
    // 0.5 s holds 25 whole steps of 0.02 s, the last ending with the frame; physics never runs
    // ahead of game time.
    EXPECT_NEAR(engine::Time::PhysicsTime(), 0.5, 1e-6);
    EXPECT_LE(engine::Time::PhysicsTime(), engine::Time::GameTime() + 1e-6);
    EXPECT_EQ(engine::Time::FrameCount(), 30);
}

TEST_F(TimeTest, TimeScaleZeroStopsGameAndPhysicsTimeButNotRealTime) {
    auto* recorder = engine::World::Get().CreateObject("r").AddComponent<Recorder>();
    Step(10);
    double game = engine::Time::GameTime();
    double physics = engine::Time::PhysicsTime();
    int ticks = recorder->ticks;
    engine::Time::SetTimeScale(0);
    testing_support::Journal().clear();
    Step(60);
    EXPECT_DOUBLE_EQ(engine::Time::GameTime(), game);
    EXPECT_DOUBLE_EQ(engine::Time::PhysicsTime(), physics);
    EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(engine::Time::RealTimeSinceStartup(), 70.0 / 60, 1e-9);
    EXPECT_EQ(recorder->ticks, ticks + 60);  // frames still tick, with no time passing
    for (const std::string& line : testing_support::Journal()) {
        EXPECT_NE(line, "r.PhysicsTick");
    }
}

TEST_F(TimeTest, LongFramesAreClampedAndScaled) {
    engine::Time::SetMaximumDeltaTime(0.1f);
    engine::Time::SetTimeScale(2);
    Step(1, 1.0);  // a one-second hitch
    EXPECT_NEAR(engine::Time::DeltaTime(), 0.2, 1e-6);
    EXPECT_NEAR(engine::Time::GameTime(), 0.2, 1e-6);
    EXPECT_NEAR(engine::Time::RealTimeSinceStartup(), 1.0, 1e-9);
    EXPECT_NEAR(engine::Time::PhysicsTime(), 0.2, 1e-6);
}

struct PhysicsCounter : engine::Behaviour {
    ENGINE_COMPONENT(PhysicsCounter)
    int ticks = 0;
    void PhysicsTick() override { ++ticks; }
};

TEST_F(TimeTest, PhysicsStepsPerFrameAreCappedAndTheBacklogDropped) {
    auto* counter = engine::World::Get().CreateObject("c").AddComponent<PhysicsCounter>();
    struct Case {
        float timeScale;
        double realDelta;
        int steps;  // in that one frame
    };
    const Case cases[] = {
        {1, 1.0 / 60, 0},   // the first 1/60 s is not yet a whole step
        {1, 0.16, 8},       // 0.1767 s: the eight steps the cap allows, none dropped
        {1, 1.0 / 3, 8},    // a stall: 17 steps due, 8 run
        {100, 1.0 / 3, 8},  // 33 s of game time
        {1e30f, 1.0, 8},    // the time scale stops at its maximum; the frame still ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", frame " << c.realDelta);
        engine::Time::SetTimeScale(c.timeScale);
        counter->ticks = 0;
        Step(1, c.realDelta);
        EXPECT_EQ(counter->ticks, c.steps);
        // Dropping keeps physics within one step behind game time, never ahead.
        EXPECT_LE(engine::Time::PhysicsTime(), engine::Time::GameTime() + 1e-9);
        EXPECT_GT(engine::Time::PhysicsTime() + 0.02, engine::Time::GameTime());
    }
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), engine::Time::kMaxTimeScale);
    // The backlog is gone: a second of normal frames runs a second of steps, none late.
    engine::Time::SetTimeScale(1);
    counter->ticks = 0;
    for (int frame = 0; frame < 60; ++frame) {
        int before = counter->ticks;
        Step(1);
        EXPECT_LE(counter->ticks - before, 1) << "frame " << frame;
    }
    EXPECT_NEAR(counter->ticks, 50, 1);
}

TEST_F(TimeTest, DeltaTimeInsidePhysicsTickIsTheFixedStep) {
    struct Probe : engine::Behaviour {
        ENGINE_COMPONENT(Probe)
        float seen = -1;
        void PhysicsTick() override { seen = engine::Time::DeltaTime(); }
    };
    auto* probe = engine::World::Get().CreateObject("p").AddComponent<Probe>();
    Step(5);
    EXPECT_FLOAT_EQ(probe->seen, 0.02f);
}

}  // namespace
