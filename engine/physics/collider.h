// Colliders: the collision shapes of a scene object, in its local space, following the object's
// world position, rotation and lossy scale. A collider that is disabled, or whose object is
// inactive, takes part in nothing: no contacts, no ray hits. Owned by their object; read by the
// physics step (fixed physics clock) and by ray casts (any time, main thread).
//   SphereCollider  center, radius (scaled by the largest axis of the scale)
//   BoxCollider     center, size (scaled per axis)
//   CapsuleCollider center, radius, height (end to end, caps included), direction (X, Y or Z)
// A trigger reports contacts like any collider but never pushes a body out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/physics/shapes.h"
#include "engine/scene/fields.h"

namespace engine {

class Body;

class Collider : public Behaviour {
    ENGINE_COMPONENT(Collider)
    Vec3 center;
    bool isTrigger = false;

    // The shape where the object stands now.
    virtual WorldShape ComputeWorldShape() const = 0;

    ~Collider() override;

protected:
    Collider();

private:
    friend class PhysicsWorld;
    void Enabled() final;
    void Disabled() final;

    uint32_t serial_;  // unique for the run: names the collider in touching pairs
    size_t slot_;      // place among the enabled colliders, or kNotListed
    // The body on the collider's own object that carried it in the last tick, as listed then:
    // it carries it still while that listing lasts.
    Ref<Body> carrier_;
    uint32_t carrierListing_ = 0;
    // Its place among the physics step's proxies in tick proxyTick_ (0: never), where that tick
    // left the collider it touched.
    uint32_t proxyIndex_ = 0;
    uint32_t proxyTick_ = 0;
};

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
    float radius = 0.5f;

    WorldShape ComputeWorldShape() const override;
};

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
    Vec3 size = Vec3::One();

    WorldShape ComputeWorldShape() const override;
};

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
    float radius = 0.5f;
    float height = 2;
    CapsuleAxis direction = CapsuleAxis::Y;

    WorldShape ComputeWorldShape() const override;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CapsuleAxis, "X", "Y", "Z")
