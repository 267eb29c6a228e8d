/*
 * Stores the real time on enabling and compares it each frame, acting on the first tick at which
 * HideTime has fully passed.
 */
#include "game/effects/auto_hide.h"

#include "engine/core/object.h"
#include "engine/time/clock.h"

namespace inkhold {

void AutoHide::Enabled() {
    mStartTime = static_cast<float>(engine::Time::RealTimeSinceStartup());
}

void AutoHide::FrameTick() {
    if (engine::Time::RealTimeSinceStartup() - mStartTime < HideTime) {
        return;
    }
    if (NeedDestroy) {
        Owner().Destroy();
    } else {
        Owner().SetActive(false);
    }
}

}  // namespace inkhold
