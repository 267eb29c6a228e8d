/*
 * Moves an image's fill towards a target at constant speed. SetProccess only sets the target, the
 * speed and a flag; FrameTick does the moving, lands exactly on the target and then reports.
 */
#include "game/widgets/proccess_bar.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/clock.h"

namespace inkhold {
namespace {
// A speed that reaches any target within one tick.
constexpr float kJump = std::numeric_limits<float>::max();
}  // namespace

void ProccessBar::Created() {
    mImg = Owner().GetComponent<engine::Image>();
    if (engine::Image* image = mImg.get()) {
        // The first change is timed from the fill the image already has, not from 0.
        mOldValue = image->fillAmount;
        Value = image->fillAmount;
    } else {
        engine::Log::Error(
            engine::Str("ProccessBar on \"", Owner().Name(), "\": its object has no Image"));
    }
    mNeedProccessing = false;
}

void ProccessBar::SetProccess(float value) {
    const float target = std::clamp(value, 0.0f, 1.0f);
    mCurValue = target;
    // From the last reached value, not from Value: a redirected change keeps moving from where
    // the bar stands, at the new speed.
    if (ChangeTime != 0) {
        // From 0.2 to 0.7 with ChangeTime 2 this gives 0.25 per second; a falling change gets a
        // negative speed. A target equal to the value the bar rests at gives 0 and ends on the
        // next tick, callback included.
        mSpeed = (target - mOldValue) / ChangeTime;
    } else {
        engine::Log::Error(engine::Str("ProccessBar on \"", Owner().Name(),
                                       "\": ChangeTime is 0; the bar jumps to ", target));
        mSpeed = mOldValue < target ? kJump : -kJump;
    }
    mNeedProccessing = true;
}

void ProccessBar::RevertToZero() {
    mOldValue = 0;
    mCurValue = 0;
    Value = 0;
    if (engine::Image* image = mImg.get()) {
        image->fillAmount = 0;
    }
}

void ProccessBar::FrameTick() {
    if (!mNeedProccessing) {
        return;
    }
    Value += engine::Time::DeltaTime() * mSpeed;
    const bool rising = mOldValue < mCurValue;
    if (rising ? Value >= mCurValue : Value <= mCurValue) {
        // Removes the overshoot of the last step, so the bar rests exactly on its target.
        Value = mCurValue;
        mOldValue = mCurValue;
        // Cleared before the callback, so a SetProccess made from inside it starts a new change
        // that stays active.
        mNeedProccessing = false;
        if (CallBack) {
            OnChangeEndCallBack callBack = CallBack;
            callBack(Owner(), Param);
        }
    }
    if (engine::Image* image = mImg.get()) {
        image->fillAmount = Value;
    }
}

}  // namespace inkhold
