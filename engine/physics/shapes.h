// Collision shapes in world space, as the physics step and ray casts see them for one query: a
// capsule (a segment swept by a radius; a sphere when both ends meet) or an oriented box. Made
// from a collider and its object's placement each time they are needed; plain values, no clock.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace engine {

struct Aabb {
    Vec3 min;
    Vec3 max;

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    Aabb Expanded(float margin) const {
        Vec3 m{margin, margin, margin};
        return {min - m, max + m};
    }
};

struct CapsuleShape {
    Vec3 a;  // the two ends of the core segment
    Vec3 b;
    float radius = 0;
};

struct BoxShape {
    Vec3 center;
    Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};  // unit, orthogonal
    Vec3 halfSize;
};

struct WorldShape {
    enum class Kind { Capsule, Box };
    Kind kind = Kind::Capsule;
    CapsuleShape capsule;
    BoxShape box;

    static WorldShape Capsule(Vec3 a, Vec3 b, float radius);
    static WorldShape Box(Vec3 center, Quat rotation, Vec3 halfSize);

    Aabb Bounds() const;
    void Translate(Vec3 offset);
};

struct ShapeHit {
    float distance = 0;
    Vec3 normal;  // unit, the surface normal at the hit
};

// Where a ray (unit direction) enters the shape, within maxDistance. A ray that starts inside the
// shape does not hit it: what the ray starts in is not what it is looking for.
std::optional<ShapeHit> CastRay(const WorldShape& shape, const Ray& ray, float maxDistance);

// The point of the box nearest to `point` (the point itself when inside).
Vec3 ClosestPointOnBox(const BoxShape& box, Vec3 point);

}  // namespace engine
