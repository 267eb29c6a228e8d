/*
 * Play and Stop switch a flag, and while it is set FrameTick gathers time and steps through the
 * sprites. The image is looked up at each change, so one that is added or replaced later is picked
 * up.
 */
#include "game/effects/frame_anim.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"

namespace inkhold {

void FrameAnim::Play() {
    mIsPlaying = true;
    mTimeCount = 0;
    mIndex = 0;
}

void FrameAnim::Stop() {
    mIsPlaying = false;
}

void FrameAnim::Created() {
    show(0);
}

void FrameAnim::FrameTick() {
    if (!mIsPlaying) {
        return;
    }
    // With TimePerFrame 0.1 and ticks of 0.04 s, the checks after Play see 0, 0.04, 0.08 and 0.12:
    // the fourth tick changes the sprite and carries 0.02 s on.
    if (mTimeCount >= TimePerFrame && !Sprites.empty()) {
        mTimeCount -= TimePerFrame;
        mIndex = mIndex + 1 < static_cast<int32_t>(Sprites.size()) ? mIndex + 1 : 0;
        show(mIndex);
    }
    // Added after the check, so that a frame lasts at least TimePerFrame and one tick.
    mTimeCount += engine::Time::DeltaTime();
}

void FrameAnim::show(int32_t index) {
    auto* image = Owner().GetComponent<engine::Image>();
    if (image == nullptr || index >= static_cast<int32_t>(Sprites.size())) {
        if (!mMissingReported) {
            // The flag is not cleared again, so a component logs this once and not at every
            // change.
            mMissingReported = true;
            engine::Log::Error(engine::Str("FrameAnim on \"", Owner().Name(), "\": ",
                                           image ? "no sprites" : "no UI image", " to show"));
        }
        return;
    }
    image->sprite = Sprites[index];
    if (NeedNativeSize) {
        image->SetNativeSize();
    }
}

const engine::MethodTable* FrameAnim::Methods() const {
    // Built on the first call and shared by all instances; being static, it outlives the pointer
    // handed out.
    static const engine::MethodTable table =
        engine::MethodTable().Add("Play", &FrameAnim::Play).Add("Stop", &FrameAnim::Stop);
    return &table;
}

}  // namespace inkhold
