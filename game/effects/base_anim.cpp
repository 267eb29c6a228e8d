/*
 * Holds the playing flag, delayed curve lookup and one-time error report that derived tweens
 * share.
 */
#include "game/effects/base_anim.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/clock.h"

namespace inkhold {

void BaseAnim::Play() {
    mIsPlaying = true;
}

void BaseAnim::Stop() {
    mIsPlaying = false;
}

std::optional<float> BaseAnim::animatedValue(double startTime, float delayTime) const {
    const double t = engine::Time::PhysicsTime() - startTime - delayTime;
    // Started at 2 with delay 0.5, time 2.5 still gives nothing, while 2.75 reads the curve at
    // 0.25.
    if (t <= 0) {
        return std::nullopt;
    }
    return Curve.Evaluate(static_cast<float>(t));
}

void BaseAnim::reportMissing(std::string_view what) {
    // The flag keeps repeated calls from filling the log.
    if (!mMissingReported) {
        mMissingReported = true;
        engine::Log::Error(engine::Str(TypeName(), " on \"", Owner().Name(), "\": no ", what));
    }
}

}  // namespace inkhold
