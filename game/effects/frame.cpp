/*
 * Gathers frame time and moves on by one sprite once a frame's worth is there. FirstFrame must run
 * before the ticks, as it finds the image that show writes to.
 */
#include "game/effects/frame.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/clock.h"

namespace inkhold {

void Frame::FirstFrame() {
    mTimeCount = 0;
    mIndex = 0;
    mImg = Owner().GetComponent<engine::Image>();
    show(0);
}

void Frame::FrameTick() {
    mTimeCount += engine::Time::DeltaTime();
    // At 24 frames a second this is about 0.042 s, so a tick of 0.1 s changes one frame and leaves
    // about 0.058 s.
    const float frameTime = 1 / FramePerSecond;
    if (mTimeCount < frameTime) {
        return;
    }
    // The size is made signed before 1 is taken off: with no frames the limit is -1 and the index
    // stays at 0, where an unsigned size would wrap round to a huge limit.
    if (mIndex < static_cast<int32_t>(Frames.size()) - 1) {
        show(++mIndex);
    } else if (Loop) {
        mIndex = 0;
        show(0);
    }
    // Also on the last frame without Loop, so that time does not pile up there.
    mTimeCount -= frameTime;
}

void Frame::show(int32_t index) {
    if (!mImg || index >= static_cast<int32_t>(Frames.size())) {
        if (!mMissingReported) {
            mMissingReported = true;
            engine::Log::Error(engine::Str("Frame on \"", Owner().Name(),
                                           "\": ", mImg ? "no frames" : "no UI image", " to show"));
        }
        return;
    }
    mImg->sprite = Frames[index];
}

}  // namespace inkhold
