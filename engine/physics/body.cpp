/*
 * Lists a body with the physics world while it is enabled, and turns impulses into velocity.
 */
#include "engine/physics/body.h"

#include "engine/physics/physics_world.h"

namespace engine {

Body::~Body() {
    PhysicsWorld::Get().Remove(*this);
}

void Body::Enabled() {
    PhysicsWorld::Get().Add(*this);
}

void Body::Disabled() {
    PhysicsWorld::Get().Remove(*this);
}

void Body::AddImpulse(Vec3 impulse) {
    // The mass test keeps the division from meeting zero.
    if (!isKinematic && mass > 0) {
        velocity += impulse / mass;
    }
}

}  // namespace engine
