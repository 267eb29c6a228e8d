// Hit and death effects taken from their pools and given back on real time.
#include <gtest/gtest.h>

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

}  // namespace
