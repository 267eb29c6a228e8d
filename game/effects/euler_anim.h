// EulerAnim: turns its object: the chosen local rotation angles (degrees) become the curve's
// value times EulerScale, every frame tick, on physics time. It runs whenever its time is past
// the delay: Stop() does not halt it.
#pragma once

#include "engine/core/math.h"
#include "game/effects/base_anim.h"

namespace inkhold {

class EulerAnim : public BaseAnim {
    ENGINE_COMPONENT(EulerAnim)
    engine::Vec3 EulerScale{180, 180, 180};
    float DelayTime = 0;
    bool DoX = false;
    bool DoY = false;
    bool DoZ = false;

    // Starts the animation over from its beginning, delay included.
    void Play() override;
    void Enabled() override;
    void FrameTick() override;

private:
    // The local angles as last written, and the rotation they made. Angles read back from a
    // rotation may come out as another triple for the same turn ((180, 0, 0) as (0, 180, 180)),
    // which would move the axes that are not driven; so while nobody else has turned the object
    // the angles written are taken as its current ones.
    engine::Vec3 currentAngles() const;

    double mStartTime = 0;
    engine::Vec3 mWrittenAngles;
    engine::Quat mWrittenRotation;
    bool mHasWritten = false;
};

}  // namespace inkhold
