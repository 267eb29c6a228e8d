// The trail step copies the list of active trails before sampling them; that copy grows with the
// list's own storage, not at each new peak of trails, so that a frame that adds a trail to a list
// with room to spare allocates nothing there. Counted by bench/counting_allocator (this binary's
// replaced operator new). Main thread, game time.
#include <gtest/gtest.h>

#include <string>

#include "bench/counting_allocator.h"
#include "engine/core/world.h"
#include "engine/render/rendering.h"
#include "engine/render/trail_effect.h"
#include "engine/time/clock.h"
#include "support/engine_test.h"

namespace {

class TrailSamplingAllocations : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Rendering::Install();
        EngineTest::SetUp();
    }

    void AddTrail() {
        engine::Object& pen = engine::World::Get().CreateObject("Pen " + std::to_string(trails_++));
        pen.AddComponent<engine::TrailEffect>()->Reserve(8);
    }

    static size_t CountedSampling() {
        const size_t before = bench::CountingAllocator::Allocations();
        bench::CountingAllocator::SetCounting(true);
        engine::Rendering::SampleTrails(engine::Time::GameTime());
        bench::CountingAllocator::SetCounting(false);
        return bench::CountingAllocator::Allocations() - before;
    }

private:
    int trails_ = 0;
};

TEST_F(TrailSamplingAllocations, OneTrailMoreWithinTheListsRoomAllocatesNothing) {
    AddTrail();
    while (engine::Rendering::ActiveTrails().size() ==
           engine::Rendering::ActiveTrails().capacity()) {
        AddTrail();
    }
    Step();  // sampled at this many trails, the most so far
    const size_t room = engine::Rendering::ActiveTrails().capacity();
    AddTrail();
    ASSERT_EQ(engine::Rendering::ActiveTrails().capacity(), room) << "the list itself grew";

    EXPECT_EQ(CountedSampling(), 0u);
    EXPECT_EQ(CountedSampling(), 0u);
}

}  // namespace
