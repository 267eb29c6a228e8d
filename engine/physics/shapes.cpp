/*
 * Builds world-space capsules and boxes, bounds them, and finds where a ray enters them. CastRay
 * chooses by kind: a box is cut as three slabs in its own axes, a capsule is tried as two end
 * spheres and a cylinder side, keeping the nearest hit. The ray direction must be of unit length,
 * because the sphere test leaves out the squared length of the direction and the ray parameter is
 * returned as a distance.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kParallel = 1e-8f;

// Dot products with the unit, orthogonal axes undo the box's rotation. Only the rotation: a point
// must have the centre subtracted first, a direction goes in as it is.
Vec3 toBoxSpace(const BoxShape& box, Vec3 v) {
    return {Dot(v, box.axes[0]), Dot(v, box.axes[1]), Dot(v, box.axes[2])};
}

float axisOf(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = Dot(ab, ab);
    // A segment of almost no length is treated as its first end, which avoids dividing by zero for
    // a capsule that is really a sphere.
    if (len2 < 1e-12f) {
        return a;
    }
    return a + ab * Clamp01(Dot(p - a, ab) / len2);
}

// Solves t*t + 2*b*t + c = 0 for the nearer root. For a unit sphere at the origin and a ray from
// (0, 0, -3) along +z, b = -3, c = 8 and disc = 1, so t = 3 - 1 = 2. With c <= 0 the origin is
// inside or on the surface; with b > 0 the ray points away.
std::optional<ShapeHit> raySphere(Vec3 center, float radius, const Ray& ray, float maxDistance) {
    Vec3 m = ray.origin - center;
    float b = Dot(m, ray.direction);
    float c = Dot(m, m) - radius * radius;
    if (c <= 0) {
        return std::nullopt;
    }
    float disc = b * b - c;
    if (b > 0 || disc < 0) {
        return std::nullopt;
    }
    float t = -b - std::sqrt(disc);
    if (t > maxDistance) {
        return std::nullopt;
    }
    return ShapeHit{t, Normalize(ray.At(t) - center)};
}

std::optional<ShapeHit> rayCapsule(const CapsuleShape& cap, const Ray& ray, float maxDistance) {
    // The start is tested against the whole capsule first: a ray starting in its middle part lies
    // outside both end spheres and could otherwise hit one from within.
    Vec3 nearest = closestOnSegment(cap.a, cap.b, ray.origin);
    if (Distance(nearest, ray.origin) <= cap.radius) {
        return std::nullopt;
    }
    std::optional<ShapeHit> best = raySphere(cap.a, cap.radius, ray, maxDistance);
    if (auto atB = raySphere(cap.b, cap.radius, ray, maxDistance)) {
        if (!best || atB->distance < best->distance) {
            best = atB;
        }
    }
    Vec3 axis = cap.b - cap.a;
    float length = Length(axis);
    if (length < 1e-6f) {
        return best;
    }
    // The side of the capsule: an infinite cylinder around the segment, cut to its length.
    Vec3 u = axis / length;
    Vec3 m = ray.origin - cap.a;
    // Without their parts along the axis, the ray and its origin reduce the cylinder to a circle.
    // The shortened direction is no longer unit, so its squared length qa stays in the quadratic.
    Vec3 dPerp = ray.direction - u * Dot(ray.direction, u);
    Vec3 mPerp = m - u * Dot(m, u);
    float qa = Dot(dPerp, dPerp);
    // A ray parallel to the axis can enter only through an end, which the spheres have covered,
    // and qa would be too small to divide by.
    if (qa > kParallel) {
        float qb = Dot(mPerp, dPerp);
        float qc = Dot(mPerp, mPerp) - cap.radius * cap.radius;
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            float t = (-qb - std::sqrt(disc)) / qa;
            // Hits on the infinite cylinder beyond either end of the segment are dropped; there
            // the surface is that of the spheres.
            float along = Dot(m + ray.direction * t, u);
            if (t >= 0 && t <= maxDistance && along >= 0 && along <= length &&
                (!best || t < best->distance)) {
                best = ShapeHit{t, Normalize(mPerp + dPerp * t)};
            }
        }
    }
    return best;
}

std::optional<ShapeHit> rayBox(const BoxShape& box, const Ray& ray, float maxDistance) {
    Vec3 o = toBoxSpace(box, ray.origin - box.center);
    Vec3 d = toBoxSpace(box, ray.direction);
    float enter = -INFINITY;
    float leave = INFINITY;
    int enterAxis = -1;
    float enterSign = 0;
    // The ray is inside the box from the latest entry to the earliest exit over the three slabs.
    // With half sizes of 1, origin (-3, 0, 0) and direction (1, 0, 0), x gives 2 and 4 while y and
    // z set no limit, so it enters at 2 through the -x face.
    for (int i = 0; i < 3; ++i) {
        float oi = axisOf(o, i);
        float di = axisOf(d, i);
        float hi = axisOf(box.halfSize, i);
        // Parallel to this slab, the ray is either outside it for its whole length or not limited
        // by it; dividing by di would give infinities or NaN.
        if (std::fabs(di) < kParallel) {
            if (std::fabs(oi) > hi) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (-hi - oi) / di;
        float t2 = (hi - oi) / di;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            // The face entered looks against the ray, so the normal's sign is opposite to the
            // direction's.
            enterSign = di > 0 ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t2);
    }
    // enter < 0 means the origin is inside (or the box is behind).
    if (enterAxis < 0 || enter > leave || enter < 0 || enter > maxDistance) {
        return std::nullopt;
    }
    return ShapeHit{enter, box.axes[enterAxis] * enterSign};
}

}  // namespace

WorldShape WorldShape::Capsule(Vec3 a, Vec3 b, float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.capsule = {a, b, radius};
    return s;
}

WorldShape WorldShape::Box(Vec3 center, Quat rotation, Vec3 halfSize) {
    WorldShape s;
    s.kind = Kind::Box;
    s.box.center = center;
    s.box.axes[0] = rotation * Vec3::Right();
    s.box.axes[1] = rotation * Vec3::Up();
    s.box.axes[2] = rotation * Vec3::Forward();
    s.box.halfSize = halfSize;
    return s;
}

Aabb WorldShape::Bounds() const {
    if (kind == Kind::Capsule) {
        Vec3 r{capsule.radius, capsule.radius, capsule.radius};
        Vec3 lo{std::min(capsule.a.x, capsule.b.x), std::min(capsule.a.y, capsule.b.y),
                std::min(capsule.a.z, capsule.b.z)};
        Vec3 hi{std::max(capsule.a.x, capsule.b.x), std::max(capsule.a.y, capsule.b.y),
                std::max(capsule.a.z, capsule.b.z)};
        return {lo - r, hi + r};
    }
    const Vec3* ax = box.axes;
    Vec3 h = box.halfSize;
    // Each world axis adds up the reach of all three half sizes along it. Turned 45 degrees about
    // z, a box with half sizes of 1 reaches 0.707 + 0.707 = 1.414 in x and y.
    Vec3 extent{
        std::fabs(ax[0].x) * h.x + std::fabs(ax[1].x) * h.y + std::fabs(ax[2].x) * h.z,
        std::fabs(ax[0].y) * h.x + std::fabs(ax[1].y) * h.y + std::fabs(ax[2].y) * h.z,
        std::fabs(ax[0].z) * h.x + std::fabs(ax[1].z) * h.y + std::fabs(ax[2].z) * h.z,
    };
    return {box.center - extent, box.center + extent};
}

// Moves both shapes without asking for the kind, since the unused one is not read. The contact
// step relies on this to keep a shape level with the body it pushes, so later pairs in the tick
// see the new place.
void WorldShape::Translate(Vec3 offset) {
    capsule.a += offset;
    capsule.b += offset;
    box.center += offset;
}

std::optional<ShapeHit> CastRay(const WorldShape& shape, const Ray& ray, float maxDistance) {
    if (shape.kind == WorldShape::Kind::Box) {
        return rayBox(shape.box, ray, maxDistance);
    }
    return rayCapsule(shape.capsule, ray, maxDistance);
}

Vec3 ClosestPointOnBox(const BoxShape& box, Vec3 point) {
    Vec3 local = toBoxSpace(box, point - box.center);
    Vec3 h = box.halfSize;
    return box.center + box.axes[0] * Clamp(local.x, -h.x, h.x) +
           box.axes[1] * Clamp(local.y, -h.y, h.y) + box.axes[2] * Clamp(local.z, -h.z, h.z);
}

}  // namespace engine
