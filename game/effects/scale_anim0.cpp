/*
 * Works on physics ticks, the same clock that mStartTime is taken from, and overwrites the chosen
 * scale axes with the curve's value times ScaleScale. Play can be called again at any time to
 * restart it.
 */
#include "game/effects/scale_anim0.h"

#include "engine/core/transform.h"
#include "engine/time/clock.h"

namespace inkhold {

void ScaleAnim0::Play() {
    BaseAnim::Play();
    mStartTime = engine::Time::PhysicsTime();
}

void ScaleAnim0::Enabled() {
    if (PlayOnAwake) {
        mStartTime = engine::Time::PhysicsTime();
    }
}

void ScaleAnim0::PhysicsTick() {
    std::optional<float> v = animatedValue(mStartTime, DelayTime);
    if (!v) {
        return;
    }
    engine::Vec3 scale = GetTransform().LocalScale();
    // The result does not build on the old scale: a value of 1.2 with ScaleScale 1 gives 1.2 at
    // every tick, not a growing size.
    scale.x = DoX ? *v * ScaleScale.x : scale.x;
    scale.y = DoY ? *v * ScaleScale.y : scale.y;
    scale.z = DoZ ? *v * ScaleScale.z : scale.z;
    GetTransform().SetLocalScale(scale);
}

}  // namespace inkhold
