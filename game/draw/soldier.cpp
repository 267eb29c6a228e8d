/*
 * Moves the object a step per frame towards a stored target; a new ToTargetPos call replaces the
 * target, even mid-walk.
 */
#include "game/draw/soldier.h"

#include "engine/core/transform.h"
#include "engine/time/clock.h"

namespace inkhold {

void Soldier::ToTargetPos(engine::Vec3 pos) {
    mTargetPos = pos;
    mMoving = true;
}

void Soldier::FrameTick() {
    if (mMoving) {
        moving();
    }
}

void Soldier::moving() {
    engine::Transform& t = GetTransform();
    engine::Vec3 to = mTargetPos - t.Position();
    // Height is dropped before normalizing, so the full Speed goes into x and z.
    engine::Vec3 direction = engine::Normalize({to.x, 0, to.z});
    t.SetPosition(t.Position() + direction * engine::Time::DeltaTime() * Speed);
    if (engine::Distance(mTargetPos, t.Position()) < 0.5f) {
        mMoving = false;
    }
}

}  // namespace inkhold
