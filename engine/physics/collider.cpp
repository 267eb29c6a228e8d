#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

uint32_t nextSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Most colliders sit at their object's origin; that needs no matrix.
Vec3 worldCenter(const Transform& t, Vec3 center) {
    return center == Vec3::Zero() ? t.Position() : t.TransformPoint(center);
}

}  // namespace

Collider::Collider() : serial_(nextSerial()), slot_(PhysicsWorld::kNotListed) {}

Collider::~Collider() {
    PhysicsWorld::Get().Remove(*this);
}

void Collider::Enabled() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::Disabled() {
    PhysicsWorld::Get().Remove(*this);
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    Vec3 scale = absolute(t.LossyScale());
    Vec3 c = worldCenter(t, center);
    return WorldShape::Capsule(c, c,
                               std::max(radius, 0.0f) * std::max({scale.x, scale.y, scale.z}));
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    Vec3 half = Scale(absolute(size), absolute(t.LossyScale())) * 0.5f;
    return WorldShape::Box(worldCenter(t, center), t.Rotation(), half);
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    Vec3 scale = absolute(t.LossyScale());
    const float scales[3] = {scale.x, scale.y, scale.z};
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    const int k = static_cast<int>(direction);
    float along = scales[k];
    float across = std::max(scales[(k + 1) % 3], scales[(k + 2) % 3]);
    float r = std::max(radius, 0.0f) * across;
    // The height includes both caps; a capsule shorter than its width is a sphere.
    float halfCore = std::max(height * along * 0.5f - r, 0.0f);
    if (center == Vec3::Zero()) {
        Vec3 c = t.Position();
        Vec3 axis = t.Rotation() * axes[k];
        return WorldShape::Capsule(c - axis * halfCore, c + axis * halfCore, r);
    }
    const Mat4 toWorld = t.LocalToWorld();
    Vec3 c = toWorld.TransformPoint(center);
    // A top-level object's matrix holds its rotation of each axis scaled by its own scale: where
    // that scale is 1, the column is the rotated axis itself, worked out the same way.
    const float ownScales[3] = {t.LocalScale().x, t.LocalScale().y, t.LocalScale().z};
    Vec3 axis = t.Parent() == nullptr && ownScales[k] == 1.0f
                    ? Vec3{toWorld.m[k][0], toWorld.m[k][1], toWorld.m[k][2]}
                    : t.Rotation() * axes[k];
    return WorldShape::Capsule(c - axis * halfCore, c + axis * halfCore, r);
}

}  // namespace engine
