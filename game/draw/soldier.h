// Soldier: once told a target point, walks there on the horizontal plane at a fixed speed
// (frame clock) and stops within 0.5 of it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace inkhold {

class Soldier : public engine::Behaviour {
    ENGINE_COMPONENT(Soldier)
    float Speed = 40;

    void ToTargetPos(engine::Vec3 pos);
    void FrameTick() override;
    bool IsMoving() const { return mMoving; }

private:
    void moving();

    bool mMoving = false;
    engine::Vec3 mTargetPos;
};

}  // namespace inkhold
