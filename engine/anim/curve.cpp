/*
 * Evaluates a keyed curve at any time in two steps: wrapTime() brings the time between the first
 * and last key, then evaluateInside() blends the two keys around it. Both rely on the constructor
 * having sorted the keys.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<CurveKey> keys, CurveWrap preWrap, CurveWrap postWrap)
    : keys_(std::move(keys)), preWrap_(preWrap), postWrap_(postWrap) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Constant(float value) {
    return Curve({{0, value, 0, 0}});
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 10) the slope is 5 at both keys, which makes the Hermite segment
    // straight. Equal times would divide by zero, so they get slope 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) {
        return 0;
    }
    if (keys_.size() == 1) {
        return keys_.front().value;
    }
    return evaluateInside(wrapTime(t));
}

float Curve::wrapTime(float t) const {
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    const float span = last - first;
    const bool before = t < first;
    if (!before && t <= last) {
        return t;
    }
    const CurveWrap wrap = before ? preWrap_ : postWrap_;
    // With no span there is nothing to repeat, and fmod by 0 would give NaN.
    if (wrap == CurveWrap::Clamp || span <= 0) {
        return before ? first : last;
    }
    if (wrap == CurveWrap::Loop) {
        // fmod keeps the sign of its first argument: with keys from 1 to 3, t = 0.5 gives -0.5,
        // then 1.5, so time 2.5.
        float offset = std::fmod(t - first, span);
        return first + (offset < 0 ? offset + span : offset);
    }
    // PingPong: forward on even passes, backward on odd ones, so the curve is mirrored at each end.
    float offset = std::fmod(t - first, 2 * span);
    if (offset < 0) {
        offset += 2 * span;
    }
    // With keys from 0 to 2, t = 3 gives offset 3, past the span, and folds back to 1.
    return first + (offset > span ? 2 * span - offset : offset);
}

float Curve::evaluateInside(float t) const {
    // The segment whose start is the last key at or before t.
    auto after = std::upper_bound(keys_.begin(), keys_.end(), t,
                                  [](float time, const CurveKey& k) { return time < k.time; });
    if (after == keys_.begin()) {
        return keys_.front().value;
    }
    // The last key's own time ends here, as does a time clamped to it.
    if (after == keys_.end()) {
        return keys_.back().value;
    }
    const CurveKey& a = *(after - 1);
    const CurveKey& b = *after;
    // Never zero: a.time <= t < b.time, even where keys share a time.
    const float span = b.time - a.time;
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per second while s runs from 0 to 1, so they are scaled by span. Halfway from (0,
    // 0) to (2, 10) with flat slopes gives 5; an outTangent of 4 adds 0.125 * 2 * 4 = 1.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
