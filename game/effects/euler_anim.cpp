/*
 * Each tick takes the current angles, replaces the chosen ones with the curve's value times
 * EulerScale and writes all three back. It then keeps both the angles and the resulting rotation
 * for the next tick's comparison.
 */
#include "game/effects/euler_anim.h"

#include "engine/core/transform.h"
#include "engine/time/clock.h"

namespace inkhold {

void EulerAnim::Play() {
    BaseAnim::Play();
    mStartTime = engine::Time::PhysicsTime();
}

void EulerAnim::Enabled() {
    if (PlayOnAwake) {
        mStartTime = engine::Time::PhysicsTime();
    }
}

engine::Vec3 EulerAnim::currentAngles() const {
    const engine::Transform& transform = GetTransform();
    // Once the rotation differs from the one kept, something else has turned the object, and the
    // angles are read afresh from the transform.
    if (mHasWritten && transform.LocalRotation() == mWrittenRotation) {
        return mWrittenAngles;
    }
    return transform.LocalEulerAngles();
}

void EulerAnim::FrameTick() {
    std::optional<float> v = animatedValue(mStartTime, DelayTime);
    if (!v) {
        return;
    }
    engine::Vec3 angles = currentAngles();
    angles.x = DoX ? *v * EulerScale.x : angles.x;
    angles.y = DoY ? *v * EulerScale.y : angles.y;
    angles.z = DoZ ? *v * EulerScale.z : angles.z;
    engine::Transform& transform = GetTransform();
    transform.SetLocalEulerAngles(angles);
    mWrittenAngles = angles;
    // Read back after the write, so that the next comparison is between two values that both came
    // from the transform.
    mWrittenRotation = transform.LocalRotation();
    mHasWritten = true;
}

}  // namespace inkhold
