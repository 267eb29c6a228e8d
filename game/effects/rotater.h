// Rotater: turns its object about the axis Around, taken in the object's own axes, at Speed
// degrees per second of frame time, for as long as it is enabled.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace inkhold {

class Rotater : public engine::Behaviour {
    ENGINE_COMPONENT(Rotater)
    engine::Vec3 Around{0, 0, 1};
    float Speed = 0;  // degrees per second

    void FrameTick() override;
};

}  // namespace inkhold
