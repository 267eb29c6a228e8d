/*
 * Records what an agent is asked to do; the crowd step, whose list Created joins, later turns the
 * stored destination or velocity into movement.
 */
#include "engine/nav/nav_agent.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/nav/agent_blocks.h"
#include "engine/nav/crowd.h"
#include "engine/nav/nav_ground.h"

namespace engine {

void NavAgent::SetDestination(Vec3 point) {
    destination_ = point;
    hasPath_ = true;
}

float NavAgent::RemainingDistance() const {
    if (!hasPath_) {
        return 0;
    }
    Vec3 target = destination_;
    if (const NavGround* ground = Crowd::ActiveGround()) {
        // Steering constrains its target likewise. The stopping distance is not subtracted, so an
        // arrived agent can still report about that much.
        target = ground->Constrain(target, radius);
    }
    Vec3 position = GetTransform().Position();
    return std::hypot(target.x - position.x, target.z - position.z);
}

void NavAgent::SetVelocity(Vec3 velocity) {
    velocity_ = {velocity.x, 0, velocity.z};
    velocitySet_ = true;
}

static_assert(sizeof(NavAgent) <= AgentBlocks::kPlaceSize, "an agent must fit its place");

// Derived classes inherit this; one larger than a place gets std::bad_alloc.
void* NavAgent::operator new(size_t size) {
    return AgentBlocks::Take(size);
}

void NavAgent::operator delete(void* place) {
    AgentBlocks::Give(place);
}

void NavAgent::Created() {
    Crowd::AddAgent(*this);
}

}  // namespace engine
