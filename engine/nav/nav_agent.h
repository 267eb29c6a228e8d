// Navigation agent: moves its object over the walkable ground (NavGround) toward a destination,
// or along a velocity set for the frame, keeping clear of other agents. The agent is owned by its
// object; the navigation system (engine/nav/navigation.h) moves every active agent once a frame,
// on game time, after the frame ticks. Movement is in x/z; the height comes from the ground.
// Paths are straight lines: agents slide along blocked shapes rather than plan around them.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class NavAgent : public Behaviour {
    ENGINE_COMPONENT(NavAgent)

    // [SECTION] Settings (template fields by these names)
    float speed = 3.5f;           // top speed toward the destination, m/s
    float acceleration = 8.0f;    // m/s^2 for speeding up and braking; 0 or less: at once
    float angularSpeed = 120.0f;  // how fast it turns to face its motion, degrees/s
    float stoppingDistance = 0;   // it stops this far (in x/z) from the destination
    float radius = 0.5f;          // agents keep their centres at least the sum of radii apart
    // A stopped agent keeps its path but brakes to a stand; other agents still push it aside.
    bool isStopped = false;

    // [SECTION] Path
    // Heads for `point` from the next navigation step on; cheap to call every frame. A point off
    // the ground is taken to the nearest place the agent can stand.
    void SetDestination(Vec3 point);
    Vec3 Destination() const { return destination_; }
    bool HasPath() const { return hasPath_; }
    // Forgets the destination; the agent brakes to a stand.
    void ResetPath() { hasPath_ = false; }
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    // Distance in x/z to the destination (as taken onto the ground); 0 without a path.
    float RemainingDistance() const;

    // [SECTION] Velocity
    // The velocity of the last step (x/z), after being held back by other agents and the ground.
    Vec3 Velocity() const { return velocity_; }
    // The next step moves the agent by velocity * DeltaTime (x/z; y is ignored) instead of
    // steering, ahead of being pushed apart from other agents and kept on the ground. Steering
    // carries on from this velocity afterwards unless it is set again.
    void SetVelocity(Vec3 velocity);

    void Created() override;

    // Agents live side by side (engine/nav/agent_blocks.h), for the navigation step's walk.
    static void* operator new(size_t size);
    static void operator delete(void* place);

private:
    friend class CrowdStep;
    Vec3 destination_;
    Vec3 velocity_;
    bool hasPath_ = false;
    bool velocitySet_ = false;
};

}  // namespace engine
