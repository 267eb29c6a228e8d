// BaseAnim: the base of the tweens, components that drive one property of their object from a
// value curve set in the scene. Every tween measures its time in physics time from its start
// (the last Play, or enabling with PlayOnAwake), less its delay; what happens after the curve's
// last key is the curve's own setting (hold, repeat, ping-pong). Main thread only.
#pragma once

#include <optional>
#include <string_view>

#include "engine/anim/curve.h"
#include "engine/core/behaviour.h"

namespace inkhold {

class BaseAnim : public engine::Behaviour {
    ENGINE_COMPONENT(BaseAnim)
    // Animation time in seconds to the animated value.
    engine::Curve Curve;
    bool PlayOnAwake = false;

    virtual void Play();
    virtual void Stop();
    bool IsPlaying() const { return mIsPlaying; }

protected:
    // The curve at (physics time − startTime − delayTime); nothing while that is not past 0.
    std::optional<float> animatedValue(double startTime, float delayTime) const;
    // Logs, once per component, that the property it drives is missing from its object.
    void reportMissing(std::string_view what);

    bool mIsPlaying = false;

private:
    bool mMissingReported = false;
};

}  // namespace inkhold
