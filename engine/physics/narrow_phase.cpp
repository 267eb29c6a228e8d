#include "engine/physics/narrow_phase.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTiny = 1e-12f;

float axisOf(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Closest points of segments p1q1 and p2q2.
void closestSegmentPoints(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1;
    Vec3 d2 = q2 - p2;
    Vec3 r = p1 - p2;
    float a = Dot(d1, d1);
    float e = Dot(d2, d2);
    float f = Dot(d2, r);
    float s = 0;
    float t = 0;
    if (a <= kTiny && e <= kTiny) {
        s = t = 0;
    } else if (a <= kTiny) {
        t = Clamp01(f / e);
    } else {
        float c = Dot(d1, r);
        if (e <= kTiny) {
            s = Clamp01(-c / a);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > kTiny ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Any unit vector, for shapes whose cores meet exactly: prefer the line between the centres.
Vec3 fallbackNormal(Vec3 fromB, Vec3 toA) {
    Vec3 n = Normalize(toA - fromB);
    return Dot(n, n) > 0 ? n : Vec3::Up();
}

std::optional<ShapeContact> capsuleCapsule(const CapsuleShape& a, const CapsuleShape& b, float skin,
                                           ContactPoint want) {
    Vec3 ca;
    Vec3 cb;
    closestSegmentPoints(a.a, a.b, b.a, b.b, ca, cb);
    float dist = Distance(ca, cb);
    float depth = a.radius + b.radius - dist;
    if (depth < -skin) {
        return std::nullopt;
    }
    Vec3 n =
        dist > 1e-6f ? (ca - cb) / dist : fallbackNormal((b.a + b.b) * 0.5f, (a.a + a.b) * 0.5f);
    if (want == ContactPoint::Skipped) {
        return ShapeContact{Vec3::Zero(), n, depth};
    }
    return ShapeContact{cb + n * (b.radius - depth * 0.5f), n, depth};
}

// Squared distance from p + t d to the box [-h, h] (box space).
float boxDistance2(Vec3 p, Vec3 d, Vec3 h, float t) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        float excess = std::fabs(axisOf(p, i) + t * axisOf(d, i)) - axisOf(h, i);
        if (excess > 0) {
            sum += excess * excess;
        }
    }
    return sum;
}

// The t in [0, 1] whose point p + t d is nearest the box [-h, h]. The squared distance is a sum
// of per-axis quadratics that switch where the segment crosses a face plane, so it is minimised
// exactly on each piece between those crossings.
float nearestToBoxFullSearch(Vec3 p, Vec3 d, Vec3 h) {
    float ts[8] = {0, 1};
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        float di = axisOf(d, i);
        if (std::fabs(di) < kTiny) {
            continue;
        }
        for (float side : {-1.0f, 1.0f}) {
            float t = (side * axisOf(h, i) - axisOf(p, i)) / di;
            if (t > 0 && t < 1) {
                ts[n++] = t;
            }
        }
    }
    // A handful of values: insertion sort.
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) {
            std::swap(ts[j - 1], ts[j]);
        }
    }
    float bestT = 0;
    float best = boxDistance2(p, d, h, 0);
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[k];
        float t1 = ts[k + 1];
        float mid = (t0 + t1) * 0.5f;
        float qa = 0;
        float qb = 0;
        for (int i = 0; i < 3; ++i) {
            float pi = axisOf(p, i);
            float di = axisOf(d, i);
            float hi = axisOf(h, i);
            float at = pi + mid * di;
            if (at > hi || at < -hi) {
                float face = at > hi ? hi : -hi;
                qa += di * di;
                qb += 2 * di * (pi - face);
            }
        }
        float t = qa > kTiny ? Clamp(-qb / (2 * qa), t0, t1) : t0;
        for (float candidate : {t, t1}) {
            float dist2 = boxDistance2(p, d, h, candidate);
            if (dist2 < best) {
                best = dist2;
                bestT = candidate;
            }
        }
    }
    return bestT;
}

// The same search along one axis alone, for a segment that runs along that axis of the box and
// lies within the box's extent on the other two (a capsule standing on a ground, the common
// case): there the other axes add nothing to any crossing, distance or quadratic of the full
// search, so these are its very operations on the one axis left, and give its t to the bit.
float nearestToBoxAlong(float p, float d, float h) {
    float ts[4] = {0, 1};
    int n = 2;
    if (!(std::fabs(d) < kTiny)) {
        for (float side : {-1.0f, 1.0f}) {
            float t = (side * h - p) / d;
            if (t > 0 && t < 1) {
                ts[n++] = t;
            }
        }
    }
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) {
            std::swap(ts[j - 1], ts[j]);
        }
    }
    auto distance2 = [&](float t) {
        float excess = std::fabs(p + t * d) - h;
        return excess > 0 ? excess * excess : 0.0f;
    };
    float bestT = 0;
    float best = distance2(0);
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[k];
        float t1 = ts[k + 1];
        float mid = (t0 + t1) * 0.5f;
        float qa = 0;
        float qb = 0;
        float at = p + mid * d;
        if (at > h || at < -h) {
            float face = at > h ? h : -h;
            qa += d * d;
            qb += 2 * d * (p - face);
        }
        float t = qa > kTiny ? Clamp(-qb / (2 * qa), t0, t1) : t0;
        for (float candidate : {t, t1}) {
            float dist2 = distance2(candidate);
            if (dist2 < best) {
                best = dist2;
                bestT = candidate;
            }
        }
    }
    return bestT;
}

// How far p + t d is inside the box [-h, h]: the distance to its nearest face.
float insideDepth(Vec3 p, Vec3 d, Vec3 h, float t) {
    float depth = INFINITY;
    for (int i = 0; i < 3; ++i) {
        depth = std::min(depth, axisOf(h, i) - std::fabs(axisOf(p, i) + t * axisOf(d, i)));
    }
    return depth;
}

// The t in [0, 1] whose point lies deepest in the box. The depth is the smallest of the per-axis
// depths, each a tent in t; its maximum sits at an end, at a tent's peak, or where two meet.
float deepestInBox(Vec3 p, Vec3 d, Vec3 h) {
    float ts[20] = {0, 1};
    int n = 2;
    auto consider = [&](float t) {
        if (t > 0 && t < 1) {
            ts[n++] = t;
        }
    };
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(axisOf(d, i)) > kTiny) {
            consider(-axisOf(p, i) / axisOf(d, i));
        }
        for (int j = i + 1; j < 3; ++j) {
            for (float si : {-1.0f, 1.0f}) {
                for (float sj : {-1.0f, 1.0f}) {
                    float denom = si * axisOf(d, i) - sj * axisOf(d, j);
                    if (std::fabs(denom) > kTiny) {
                        consider(((axisOf(h, i) - si * axisOf(p, i)) -
                                  (axisOf(h, j) - sj * axisOf(p, j))) /
                                 denom);
                    }
                }
            }
        }
    }
    float bestT = 0;
    float best = -INFINITY;
    for (int k = 0; k < n; ++k) {
        float depth = insideDepth(p, d, h, ts[k]);
        if (depth > best) {
            best = depth;
            bestT = ts[k];
        }
    }
    return bestT;
}

std::optional<ShapeContact> capsuleBox(const CapsuleShape& cap, const BoxShape& box, float skin,
                                       ContactPoint want) {
    auto toBox = [&](Vec3 v) {
        return Vec3{Dot(v, box.axes[0]), Dot(v, box.axes[1]), Dot(v, box.axes[2])};
    };
    auto toWorld = [&](Vec3 v) {
        return box.axes[0] * v.x + box.axes[1] * v.y + box.axes[2] * v.z;
    };
    Vec3 p = toBox(cap.a - box.center);
    Vec3 d = toBox(cap.b - cap.a);
    Vec3 h = box.halfSize;
    const bool isSphere = Dot(d, d) < kTiny;
    float t = isSphere ? 0.0f : detail::SegmentNearestToBox(p, d, h);
    Vec3 q = p + d * t;
    Vec3 onBox{Clamp(q.x, -h.x, h.x), Clamp(q.y, -h.y, h.y), Clamp(q.z, -h.z, h.z)};
    float dist = Distance(q, onBox);
    if (dist > 1e-6f) {
        float depth = cap.radius - dist;
        if (depth < -skin) {
            return std::nullopt;
        }
        Vec3 n = toWorld((q - onBox) / dist);
        if (want == ContactPoint::Skipped) {
            return ShapeContact{Vec3::Zero(), n, depth};
        }
        return ShapeContact{box.center + toWorld(onBox) - n * (depth * 0.5f), n, depth};
    }
    // The core segment is inside the box: push out through the face nearest its deepest point.
    t = isSphere ? 0.0f : deepestInBox(p, d, h);
    q = p + d * t;
    int face = 0;
    float faceDepth = INFINITY;
    for (int i = 0; i < 3; ++i) {
        float depthI = axisOf(h, i) - std::fabs(axisOf(q, i));
        if (depthI < faceDepth) {
            faceDepth = depthI;
            face = i;
        }
    }
    float side = axisOf(q, face) >= 0 ? 1.0f : -1.0f;
    Vec3 n = box.axes[face] * side;
    float depth = cap.radius + faceDepth;
    if (want == ContactPoint::Skipped) {
        return ShapeContact{Vec3::Zero(), n, depth};
    }
    Vec3 facePoint = box.center + toWorld(q) + n * faceDepth;
    return ShapeContact{facePoint - n * (depth * 0.5f), n, depth};
}

float boxRadiusAlong(const BoxShape& box, Vec3 axis) {
    return box.halfSize.x * std::fabs(Dot(box.axes[0], axis)) +
           box.halfSize.y * std::fabs(Dot(box.axes[1], axis)) +
           box.halfSize.z * std::fabs(Dot(box.axes[2], axis));
}

// Separating axes: the faces of both boxes and the crossings of their edges.
std::optional<ShapeContact> boxBox(const BoxShape& a, const BoxShape& b, float skin,
                                   ContactPoint want) {
    Vec3 between = a.center - b.center;
    float bestSeparation = -INFINITY;
    Vec3 bestAxis;
    auto test = [&](Vec3 axis, bool isFace) {
        float separation =
            std::fabs(Dot(between, axis)) - boxRadiusAlong(a, axis) - boxRadiusAlong(b, axis);
        if (separation > skin) {
            return false;
        }
        // Edge axes only win clearly: faces give steadier normals for resting boxes.
        float margin = isFace ? 0.0f : 1e-3f;
        if (separation > bestSeparation + margin) {
            bestSeparation = separation;
            bestAxis = Dot(between, axis) >= 0 ? axis : -axis;
        }
        return true;
    };
    for (const Vec3& axis : a.axes) {
        if (!test(axis, true)) {
            return std::nullopt;
        }
    }
    for (const Vec3& axis : b.axes) {
        if (!test(axis, true)) {
            return std::nullopt;
        }
    }
    for (const Vec3& ea : a.axes) {
        for (const Vec3& eb : b.axes) {
            Vec3 cross = Cross(ea, eb);
            float len = Length(cross);
            if (len > 1e-4f && !test(cross / len, false)) {
                return std::nullopt;
            }
        }
    }
    float depth = -bestSeparation;
    if (want == ContactPoint::Skipped) {
        return ShapeContact{Vec3::Zero(), bestAxis, depth};
    }
    // The smaller box's centre, brought onto the larger one, lies in the overlap's neighbourhood.
    float volumeA = a.halfSize.x * a.halfSize.y * a.halfSize.z;
    float volumeB = b.halfSize.x * b.halfSize.y * b.halfSize.z;
    Vec3 point = volumeA <= volumeB ? ClosestPointOnBox(b, a.center) - bestAxis * (depth * 0.5f)
                                    : ClosestPointOnBox(a, b.center) + bestAxis * (depth * 0.5f);
    return ShapeContact{point, bestAxis, depth};
}

ShapeContact flipped(ShapeContact c) {
    c.normal = -c.normal;
    return c;
}

}  // namespace

namespace detail {

float SegmentNearestToBox(Vec3 p, Vec3 d, Vec3 h) {
    // An axis the segment does not run along, and within the box's extent, is left out.
    int along = -1;
    int leftOut = 0;
    for (int i = 0; i < 3; ++i) {
        if (axisOf(d, i) == 0 && std::fabs(axisOf(p, i)) <= axisOf(h, i)) {
            ++leftOut;
        } else {
            along = i;
        }
    }
    if (leftOut == 2) {
        return nearestToBoxAlong(axisOf(p, along), axisOf(d, along), axisOf(h, along));
    }
    return nearestToBoxFullSearch(p, d, h);
}

float SegmentNearestToBoxFullSearch(Vec3 p, Vec3 d, Vec3 h) {
    return nearestToBoxFullSearch(p, d, h);
}

}  // namespace detail

std::optional<ShapeContact> FindContact(const WorldShape& a, const WorldShape& b, float skin,
                                        ContactPoint want) {
    using Kind = WorldShape::Kind;
    if (a.kind == Kind::Capsule && b.kind == Kind::Capsule) {
        return capsuleCapsule(a.capsule, b.capsule, skin, want);
    }
    if (a.kind == Kind::Capsule) {
        return capsuleBox(a.capsule, b.box, skin, want);
    }
    if (b.kind == Kind::Capsule) {
        auto c = capsuleBox(b.capsule, a.box, skin, want);
        return c ? std::optional(flipped(*c)) : std::nullopt;
    }
    return boxBox(a.box, b.box, skin, want);
}

}  // namespace engine
