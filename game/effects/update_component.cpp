#include "game/effects/update_component.h"

#include <cmath>

#include "engine/time/clock.h"

namespace inkhold {

void UpdateComponent::Enabled() {
    mTimeCount = TimeFrame;
}

void UpdateComponent::FrameTick() {
    mTimeCount += engine::Time::DeltaTime();
    if (mTimeCount < TimeFrame) {
        return;
    }
    // An interval of 0 or less has no whole intervals to count: every tick calls with its time.
    float covered = TimeFrame > 0 ? std::floor(mTimeCount / TimeFrame) * TimeFrame : mTimeCount;
    mTimeCount -= covered;
    if (CallBack) {
        CallBack(Owner(), Param, covered);
    }
}

}  // namespace inkhold
