// Hit and death effects taken from their pools and given back on real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "game/core/effect_pool.h"
#include "support/game_test.h"

namespace {

using inkhold::EffectPool;

class EffectPoolTest : public testing_support::GameTest {};

TEST_F(EffectPoolTest, EffectsComeBackAfterHideTimeAndAreReusedInReturnOrder) {
    EffectPool& pool = EffectPool::Instance();
    engine::Transform* a = pool.GetHitEffect();
    Step();
    engine::Transform* b = pool.GetHitEffect();
    Step();
    engine::Transform* c = pool.GetHitEffect();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    engine::Time::SetTimeScale(0);  // the timer runs on real time
    StepSeconds(2.1);
    EXPECT_EQ(pool.HitQueueSize(), 3u);
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_EQ(pool.GetHitEffect(), a);
    EXPECT_EQ(pool.GetHitEffect(), b);
    EXPECT_EQ(pool.GetHitEffect(), c);
    EXPECT_TRUE(a->Owner().ActiveSelf());
}

TEST_F(EffectPoolTest, EffectTakenAgainShowsForTheFullTime) {
    EffectPool& pool = EffectPool::Instance();
    engine::Transform* die = pool.GetDieEffect();
    StepSeconds(2.05);
    ASSERT_EQ(pool.DieQueueSize(), 1u);
    EXPECT_EQ(pool.GetDieEffect(), die);
    StepSeconds(1.9);
    EXPECT_TRUE(die->Owner().ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(die->Owner().ActiveSelf());
}

TEST_F(EffectPoolTest, AfterRecreateANewObjectIsMade) {
    EffectPool& pool = EffectPool::Instance();
    engine::Transform* old = pool.GetHitEffect();
    StepSeconds(2.1);
    ASSERT_EQ(pool.HitQueueSize(), 1u);
    pool.RecreateEffectPool();
    engine::Transform* fresh = pool.GetHitEffect();
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(old->Owner().ActiveSelf());  // the idle one stays in the scene
}

// Thousands of hits at once must not make an object for each new peak: past a few dozen, a pool
// that runs dry makes half as many again, idle, and hands those out before it makes any more.
TEST_F(EffectPoolTest, ALargePoolThatRunsDryGrowsByHalfOfWhatItMade) {
    EffectPool& pool = EffectPool::Instance();
    std::vector<engine::Transform*> shown;
    for (int i = 0; i < 32; ++i) {
        shown.push_back(pool.GetHitEffect());
    }
    EXPECT_EQ(pool.HitQueueSize(), 0u);  // small pools grow one by one
    shown.push_back(pool.GetHitEffect());
    const size_t spares = pool.HitQueueSize();
    EXPECT_EQ(spares, 16u);
    const size_t objects = engine::World::Get().ObjectCount();
    for (size_t i = 0; i < spares; ++i) {
        engine::Transform* spare = pool.GetHitEffect();
        EXPECT_TRUE(spare->Owner().ActiveSelf());
        shown.push_back(spare);
    }
    EXPECT_EQ(engine::World::Get().ObjectCount(), objects);  // no object made while spares lasted
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::unique(shown.begin(), shown.end()), shown.end());
}

}  // namespace
