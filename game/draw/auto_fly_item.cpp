/*
 * Moves one item through a small state machine, one step per frame tick: a jump along curves, then
 * a straight flight, then idle. StartJump sets the start point and time that the jump is measured
 * from, and finish returns to idle and reports through OnEnd. Target is read only in flight.
 */
#include "game/draw/auto_fly_item.h"

#include "engine/core/log.h"
#include "engine/time/clock.h"
#include "game/draw/fly_space.h"

namespace inkhold {

void AutoFlyItem::StartJump() {
    CurState = State::Jump;
    mJumpStartTime = engine::Time::RealTimeSinceStartup();
    mJumpStartPos = FlyPosition(Owner());
}

void AutoFlyItem::moving() {
    switch (CurState) {
        case State::None:
            return;
        case State::Jump: {
            float t = static_cast<float>(engine::Time::RealTimeSinceStartup() - mJumpStartTime);
            engine::Vec3 now = FlyPosition(Owner());
            // Offsets are added to the start point, not to the last position: a curve value of 0.5
            // with scale 100 and start x 40 gives x 90. The z stays as it is.
            SetFlyPosition(Owner(), {XJumpCurve.Evaluate(t) * XJumpScale + mJumpStartPos.x,
                                     YJumpCurve.Evaluate(t) * YJumpScale + mJumpStartPos.y, now.z});
            if (Duration <= t) {
                CurState = State::Fly;
                // Clears the distance left by an earlier flight, since copies are reused.
                mLastDistance = -1;
            }
            return;
        }
        case State::Fly: {
            // A target that is gone cannot be reached: the copy goes home instead of hanging.
            if (!Target) {
                finish();
                return;
            }
            engine::Vec3 here = FlyPosition(Owner());
            engine::Vec3 to = FlyPosition(*Target);
            float distance = engine::Distance(here, to);
            if (distance < kArrivalDistance) {
                finish();
                return;
            }
            // A distance of 150 followed by 170 means the last step overshot; without this a fast
            // item could circle the target without ending.
            if (mLastDistance > 0 && distance > mLastDistance) {
                finish();  // it has passed the target
                return;
            }
            engine::Vec3 direction = engine::Normalize(to - here);
            SetFlyPosition(Owner(), here + direction * (Speed * engine::Time::DeltaTime()));
            mLastDistance = distance;
            return;
        }
    }
    engine::Log::Error(engine::Str("incorrect state :", static_cast<int>(CurState)));
}

void AutoFlyItem::finish() {
    // Set before the callback, which may reuse this very copy and start a new jump; clearing it
    // afterwards would cancel that jump.
    CurState = State::None;
    if (OnEnd) {
        OnEnd(Owner());
    }
}

}  // namespace inkhold
