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
