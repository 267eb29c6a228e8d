// Value curves: keys of (time, value, in and out slopes) joined by smooth (Hermite) segments, with
// a wrap mode on each side saying what happens before the first key and after the last. A curve
// is a plain value; it has no clock of its own: tweens and effects evaluate it at their own time.
#pragma once

#include <vector>

namespace engine {

// What a curve does outside its keys: hold the end value, repeat, or go back and forth.
enum class CurveWrap { Clamp, Loop, PingPong };

// Slopes are in value per second of curve time: the slope leaving the key (outTangent) and the one
// arriving at it (inTangent).
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const CurveKey&) const = default;
};

class Curve {
public:
    // No keys: evaluates to 0 everywhere.
    Curve() = default;
    // Keys are put in time order (keys with equal times keep their order: a jump).
    explicit Curve(std::vector<CurveKey> keys, CurveWrap preWrap = CurveWrap::Clamp,
                   CurveWrap postWrap = CurveWrap::Clamp);

    static Curve Constant(float value);
    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), leaving and arriving with zero slope.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    // The value at time t, any t: outside the keys the wrap modes apply. A single key is constant.
    float Evaluate(float t) const;

    const std::vector<CurveKey>& Keys() const { return keys_; }
    CurveWrap PreWrap() const { return preWrap_; }
    CurveWrap PostWrap() const { return postWrap_; }
    void SetPreWrap(CurveWrap wrap) { preWrap_ = wrap; }
    void SetPostWrap(CurveWrap wrap) { postWrap_ = wrap; }
    bool operator==(const Curve&) const = default;

private:
    float wrapTime(float t) const;
    float evaluateInside(float t) const;

    std::vector<CurveKey> keys_;
    CurveWrap preWrap_ = CurveWrap::Clamp;
    CurveWrap postWrap_ = CurveWrap::Clamp;
};

}  // namespace engine
