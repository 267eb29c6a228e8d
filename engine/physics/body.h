// Body: makes its object (and the colliders on it and on its children) a moving thing for the
// physics step. A kinematic body is placed by code only; it counts for contacts but is never moved
// by physics. A dynamic body moves by its velocity, falls under gravity while useGravity is on,
// and is pushed out of static and kinematic colliders it sinks into (losing the velocity that
// points into them), so it comes to rest on the ground. Dynamic bodies do not push each other;
// nothing turns. A disabled body counts as no body. Advanced on the fixed physics clock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Body final : public Behaviour {
    ENGINE_COMPONENT(Body)
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;  // kilograms, > 0
    Vec3 velocity;   // metres per second, world space

    // A sudden push: velocity changes by impulse / mass. Kinematic bodies ignore it.
    void AddImpulse(Vec3 impulse);

    Body() = default;
    ~Body() override;

private:
    friend class PhysicsWorld;
    void Enabled() override;
    void Disabled() override;

    size_t slot_ = static_cast<size_t>(-1);  // place among the enabled bodies
    uint32_t listing_ = 0;                   // new each time the body is listed
};

}  // namespace engine
