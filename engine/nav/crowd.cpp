#include "engine/nav/crowd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/nav/agent_grid.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_ground.h"

namespace engine {
namespace {
// Passes over the touching pairs per step. Moving agents press into each other by only about
// acceleration * dt^2 a frame (velocity into a neighbour is dropped), so a few passes a frame
// keep a crowd apart; a crowd that was spawned on top of itself spreads out over a few frames.
constexpr int kSeparationPasses = 4;
// Pairs a little further apart than touching are kept too, as passes move agents around.
constexpr float kPairMarginFactor = 0.5f;
// Degrees: an agent this close to facing its motion does not turn, which saves work once it does.
constexpr float kFacingTolerance = 1e-3f;

struct CrowdState {
    std::vector<Ref<NavAgent>> agents;
    std::vector<Ref<NavGround>> grounds;

    // Scratch for one step, kept to save allocations: one entry per moving agent.
    std::vector<NavAgent*> active;
    std::vector<float> x, z, movedX, movedZ, radius;
    std::vector<Vec3> velocity;
    // Agents near each other, with the distance at which they touch (radii do not change within
    // a step, and the passes read each pair several times).
    struct NearPair {
        uint32_t i;
        uint32_t j;
        float touching;
    };
    std::vector<NearPair> pairs;
    AgentGrid grid;
};

CrowdState& state() {
    static CrowdState s;
    return s;
}

// Enabled, on an active object, and not on its way out of the world.
bool takesPart(const Behaviour& b) {
    return b.IsActiveAndEnabled() && !b.IsDestroying() && !b.Owner().IsDestroying();
}

void moveTowards(Vec3& velocity, Vec3 desired, float maxChange) {
    const Vec3 change = desired - velocity;
    const float length = Length(change);
    velocity = length <= maxChange ? desired : velocity + change * (maxChange / length);
}

// Coincident agents need some direction to part in; this one depends on nothing but their order.
Vec3 partingDirection(uint32_t i) {
    const float angle = 2.39996323f * static_cast<float>(i + 1);  // the golden angle
    return {std::cos(angle), 0, std::sin(angle)};
}

// The highest speed from which braking by acceleration * dt each frame stops within `distance`.
// Braking from k * a * dt covers a * dt^2 * k * (k + 1) / 2; solved for k. (The continuous
// sqrt(2 * a * distance) overshoots by a frame's braking.)
float brakingSpeed(float distance, float acceleration, float dt) {
    const float perFrame = acceleration * dt;
    const float frames = 0.5f * (std::sqrt(1 + 8 * distance / (perFrame * dt)) - 1);
    return frames * perFrame;
}

}  // namespace

// Reaches into NavAgent's path and velocity, which only the step may change behind its back.
class CrowdStep {
public:
    static void Run(float dt);

private:
    static void gather(CrowdState& s);
    // The agent's velocity for this step: toward its destination at up to its speed, changing
    // by at most acceleration * dt.
    static Vec3 steering(const NavAgent& agent, Vec3 position, float radius,
                         const NavGround* ground, float dt);
    static void steer(CrowdState& s, const NavGround* ground, float dt);
    static void separate(CrowdState& s, const NavGround* ground);
    static void writeBack(CrowdState& s, const NavGround* ground, float dt);
};

void CrowdStep::gather(CrowdState& s) {
    s.active.clear();
    size_t kept = 0;
    for (const Ref<NavAgent>& ref : s.agents) {
        NavAgent* agent = ref.get();
        if (agent == nullptr) {
            continue;
        }
        s.agents[kept++] = ref;
        if (takesPart(*agent)) {
            s.active.push_back(agent);
        }
    }
    s.agents.resize(kept);
    const size_t count = s.active.size();
    s.x.resize(count);
    s.z.resize(count);
    s.movedX.resize(count);
    s.movedZ.resize(count);
    s.radius.resize(count);
    s.velocity.resize(count);
}

Vec3 CrowdStep::steering(const NavAgent& agent, Vec3 position, float radius,
                         const NavGround* ground, float dt) {
    Vec3 velocity = agent.velocity_;
    Vec3 desired;
    bool landing = false;
    if (agent.hasPath_ && !agent.isStopped) {
        const Vec3 target =
            ground != nullptr ? ground->Constrain(agent.destination_, radius) : agent.destination_;
        const Vec3 toTarget{target.x - position.x, 0, target.z - position.z};
        const float distance = Length(toTarget);
        const float slack = distance - agent.stoppingDistance;
        if (slack > 0) {
            // Fast enough to arrive, slow enough to brake in time and not to overshoot.
            const float landingSpeed = slack / dt;
            float wanted = std::min(agent.speed, landingSpeed);
            if (agent.acceleration > 0) {
                wanted = std::min(wanted, brakingSpeed(slack, agent.acceleration, dt));
            }
            landing = wanted == landingSpeed;
            desired = toTarget * (std::max(0.0f, wanted) / distance);
        }
    }
    // Braking on the last step may exceed the acceleration a little, so that the agent lands on
    // its stopping distance instead of overshooting and turning back.
    if (landing && Length(desired) <= Length(velocity)) {
        return desired;
    }
    moveTowards(
        velocity, desired,
        agent.acceleration > 0 ? agent.acceleration * dt : std::numeric_limits<float>::max());
    return velocity;
}

void CrowdStep::steer(CrowdState& s, const NavGround* ground, float dt) {
    for (size_t i = 0; i < s.active.size(); ++i) {
        NavAgent& agent = *s.active[i];
        const Vec3 position = agent.GetTransform().Position();
        const float radius = std::max(0.0f, agent.radius);
        // A velocity set for the frame stands in for steering, once.
        const Vec3 velocity =
            agent.velocitySet_ ? agent.velocity_ : steering(agent, position, radius, ground, dt);
        agent.velocitySet_ = false;
        s.velocity[i] = velocity;
        s.radius[i] = radius;
        float x = position.x + velocity.x * dt;
        float z = position.z + velocity.z * dt;
        if (ground != nullptr) {
            ground->ConstrainPlanar(x, z, radius);
        }
        s.x[i] = s.movedX[i] = x;
        s.z[i] = s.movedZ[i] = z;
    }
}

void CrowdStep::separate(CrowdState& s, const NavGround* ground) {
    const size_t count = s.active.size();
    if (count < 2) {
        return;
    }
    const float maxRadius = *std::max_element(s.radius.begin(), s.radius.end());
    if (maxRadius <= 0) {
        return;
    }
    const float margin = kPairMarginFactor * maxRadius;
    s.grid.Build(s.x, s.z, 2 * maxRadius + margin);
    s.pairs.clear();
    for (uint32_t i = 0; i < count; ++i) {
        s.grid.ForEachNearAfter(s.x[i], s.z[i], i, [&](uint32_t j) {
            const float reach = s.radius[i] + s.radius[j] + margin;
            const float dx = s.x[j] - s.x[i];
            const float dz = s.z[j] - s.z[i];
            if (dx * dx + dz * dz < reach * reach) {
                s.pairs.push_back({i, j, s.radius[i] + s.radius[j]});
            }
        });
    }
    for (int pass = 0; pass < kSeparationPasses; ++pass) {
        for (const auto& [i, j, touching] : s.pairs) {
            float dx = s.x[j] - s.x[i];
            float dz = s.z[j] - s.z[i];
            const float distanceSquared = dx * dx + dz * dz;
            if (distanceSquared >= touching * touching) {
                continue;
            }
            const float distance = std::sqrt(distanceSquared);
            const float overlap = touching - distance;
            if (distance < 1e-6f) {
                const Vec3 away = partingDirection(i);
                dx = away.x;
                dz = away.z;
            } else {
                dx /= distance;
                dz /= distance;
            }
            // Each gives way by half of the overlap.
            const float push = 0.5f * overlap;
            s.x[i] -= dx * push;
            s.z[i] -= dz * push;
            s.x[j] += dx * push;
            s.z[j] += dz * push;
        }
        if (ground != nullptr) {
            for (size_t i = 0; i < count; ++i) {
                ground->ConstrainPlanar(s.x[i], s.z[i], s.radius[i]);
            }
        }
    }
}

void CrowdStep::writeBack(CrowdState& s, const NavGround* ground, float dt) {
    for (size_t i = 0; i < s.active.size(); ++i) {
        NavAgent& agent = *s.active[i];
        Transform& transform = agent.GetTransform();
        Vec3 velocity = s.velocity[i];
        // Whatever held the agent back (a neighbour, an edge, a blocked shape) takes away the part
        // of its velocity that pressed into it, so that pressure does not build up frame by frame.
        const Vec3 held{s.x[i] - s.movedX[i], 0, s.z[i] - s.movedZ[i]};
        const float heldLength = Length(held);
        if (heldLength > 1e-6f) {
            const Vec3 normal = held / heldLength;
            const float into = Dot(velocity, normal);
            if (into < 0) {
                velocity -= normal * into;
            }
        }
        agent.velocity_ = velocity;
        const Vec3 position = transform.Position();
        transform.SetPosition({s.x[i], ground != nullptr ? ground->height : position.y, s.z[i]});

        if (agent.angularSpeed > 0 && Dot(velocity, velocity) > 1e-6f) {
            // The signed angle in x/z from the facing to the motion, positive toward +x of +z.
            const Vec3 forward = transform.Forward();
            const float cross = forward.z * velocity.x - forward.x * velocity.z;
            const float along = forward.x * velocity.x + forward.z * velocity.z;
            const float angle = std::atan2(cross, along) * kRadToDeg;
            if (std::fabs(angle) > kFacingTolerance) {
                const float maxTurn = agent.angularSpeed * dt;
                const float turn = std::clamp(angle, -maxTurn, maxTurn);
                transform.SetRotation(Quat::AngleAxis(turn, Vec3::Up()) * transform.Rotation());
            }
        }
    }
}

void CrowdStep::Run(float dt) {
    CrowdState& s = state();
    gather(s);
    const NavGround* ground = Crowd::ActiveGround();
    steer(s, ground, dt);
    separate(s, ground);
    writeBack(s, ground, dt);
}

namespace Crowd {

void AddAgent(NavAgent& agent) {
    state().agents.emplace_back(&agent);
}

void AddGround(NavGround& ground) {
    state().grounds.emplace_back(&ground);
}

const NavGround* ActiveGround() {
    for (const Ref<NavGround>& ref : state().grounds) {
        const NavGround* ground = ref.get();
        if (ground != nullptr && takesPart(*ground)) {
            return ground;
        }
    }
    return nullptr;
}

void Step(float deltaTime) {
    if (deltaTime > 0) {
        CrowdStep::Run(deltaTime);
    }
}

void Reset() {
    CrowdState& s = state();
    s.agents.clear();
    s.grounds.clear();
    s.active.clear();
}

}  // namespace Crowd
}  // namespace engine
