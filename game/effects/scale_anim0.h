// ScaleAnim0: scales its object: the chosen local scale axes become the curve's value times
// ScaleScale, every physics tick, on physics time. It runs whenever its time is past the delay:
// Stop() does not halt it. The battle screen restarts one on the countdown text every second.
#pragma once

#include "engine/core/math.h"
#include "game/effects/base_anim.h"

namespace inkhold {

class ScaleAnim0 : public BaseAnim {
    ENGINE_COMPONENT(ScaleAnim0)
    engine::Vec3 ScaleScale{1, 1, 1};
    float DelayTime = 0;
    bool DoX = false;
    bool DoY = false;
    bool DoZ = false;

    // Starts the animation over from its beginning, delay included.
    void Play() override;
    void Enabled() override;
    void PhysicsTick() override;

private:
    double mStartTime = 0;
};

}  // namespace inkhold
