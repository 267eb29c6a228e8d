/*
 * Puts the component types into the registry and answers ray casts by testing the colliders
 * PhysicsWorld lists, one after another, with no spatial index. Both casts share one loop and
 * differ only in what they do with each hit: Raycast keeps the nearest, RaycastAll collects and
 * sorts. Step and Reset pass on to the world, and Reset also clears the pointer state and the
 * settings.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/pointer_dispatch.h"
#include "engine/scene/component_registry.h"

namespace engine::Physics {
namespace {

void registerComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<Collider>()
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger);
    registry.Register<SphereCollider>().Inherit<Collider>().Field("radius",
                                                                  &SphereCollider::radius);
    registry.Register<BoxCollider>().Inherit<Collider>().Field("size", &BoxCollider::size);
    registry.Register<CapsuleCollider>()
        .Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    registry.Register<Body>()
        .Field("isKinematic", &Body::isKinematic)
        .Field("useGravity", &Body::useGravity)
        .Field("mass", &Body::mass)
        .Field("velocity", &Body::velocity);
}

// Calls visit(collider, hit) for each hit in enabling order.
template <typename Visit>
void castAgainstAll(const Ray& ray, float maxDistance, uint32_t layerMask, Visit&& visit) {
    // With a unit direction, hit distances and maxDistance are in world units, however long the
    // caller's vector is.
    Ray unit{ray.origin, Normalize(ray.direction)};
    // The negated comparison also turns away a NaN maxDistance, which `maxDistance < 0` would let
    // through.
    if (Dot(unit.direction, unit.direction) == 0 || !(maxDistance >= 0)) {
        return;
    }
    for (Collider* c : PhysicsWorld::Get().Colliders()) {
        int layer = c->Owner().Layer();
        // The range test must come first, since shifting a 32-bit value by a negative count or by
        // 32 or more is undefined. Layer 3 with mask 8 gives 8 >> 3 = 1, so it is in.
        bool inMask = layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
        if (!inMask || c->IsDestroying() || c->Owner().IsDestroying()) {
            continue;
        }
        // The shape is worked out afresh from the transform, so a cast sees moves made since the
        // last tick.
        if (std::optional<ShapeHit> hit = CastRay(c->ComputeWorldShape(), unit, maxDistance)) {
            visit(RaycastHit{unit.At(hit->distance), hit->normal, hit->distance, c, &c->Owner()});
        }
    }
}

}  // namespace

void Install() {
    registerComponents();
}

void Reset() {
    PhysicsWorld::Get().Reset();
    PointerDispatch3D::Reset();
    ResetSettings();
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::optional<RaycastHit> nearest;
    castAgainstAll(ray, maxDistance, layerMask, [&](const RaycastHit& hit) {
        // Strictly less, so on equal distances the earlier enabled collider stays.
        if (!nearest || hit.distance < nearest->distance) {
            nearest = hit;
        }
    });
    return nearest;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    castAgainstAll(ray, maxDistance, layerMask,
                   [&](const RaycastHit& hit) { hits.push_back(hit); });
    // A stable sort leaves equal distances in enabling order, so the first entry agrees with what
    // Raycast returns.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

void Step(float dt) {
    PhysicsWorld::Get().Step(dt);
}

}  // namespace engine::Physics
