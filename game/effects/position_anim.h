// PositionAnim: moves its object: the chosen axes become the curve's value times PosScale, and
// Offset is added on every axis, every frame tick while playing, on physics time. With UI set it
// drives the anchored position of the object's UI rectangle (x, y), otherwise the local position.
// Unlike the other tweens it honours Play and Stop: Stop() freezes it where it is.
#pragma once

#include "engine/core/math.h"
#include "game/effects/base_anim.h"

namespace inkhold {

class PositionAnim : public BaseAnim {
    ENGINE_COMPONENT(PositionAnim)
    engine::Vec3 PosScale{1, 1, 1};
    bool UI = true;
    float DelayTime = 0;
    bool DoX = false;
    bool DoY = false;
    bool DoZ = false;
    // Added on every axis at every tick, driven or not: an offset on an axis that is not driven
    // moves the object along it frame after frame.
    engine::Vec3 Offset;

    // Starts playing from the beginning, delay included.
    void Play() override;
    void Enabled() override;
    void FrameTick() override;

private:
    double mStartTime = 0;
};

}  // namespace inkhold
