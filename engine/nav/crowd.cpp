#include "engine/nav/crowd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/float_bits.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/nav/agent_grid.h"
#include "engine/nav/facing_turn.h"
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

struct CrowdState {
    std::vector<Ref<NavAgent>> agents;
    std::vector<Ref<NavGround>> grounds;

    // Scratch for one step, kept to save allocations: the agents still alive, then one entry per
    // moving agent. What the step reads agent by agent is copied here once, packed, so that the
    // passes and the write-back do not go back to the agents' objects, which lie all over memory.
    std::vector<NavAgent*> live;
    std::vector<NavAgent*> active;
    std::vector<Transform*> transform;
    std::vector<float> x, z, movedX, movedZ, radius, turnSpeed;
    std::vector<Vec3> velocity;
    // Whether the agent stands where the ground leaves it as it is (it was not moved since the
    // ground last let it be), so that keeping it on the ground again would change nothing.
    std::vector<uint8_t> settled;
    void resizeScratch(size_t count) {
        transform.resize(count);
        turnSpeed.resize(count);
        x.resize(count);
        z.resize(count);
        movedX.resize(count);
        movedZ.resize(count);
        radius.resize(count);
        velocity.resize(count);
        settled.resize(count);
    }

    // Agents near each other, met by the passes agent by agent: every agent's neighbours above
    // it, each with the distance at which the two touch (radii do not change within a step).
    struct Neighbour {
        uint32_t other;
        float touching;
    };
    struct NeighbourRun {
        uint32_t agent;
        uint32_t end;  // the run is neighbours[previous run's end, end)
    };
    std::vector<Neighbour> neighbours;  // may be longer: this step's end with the last run
    std::vector<NeighbourRun> runs;
    AgentGrid grid;

    FacingTurn facing;
};

CrowdState& state() {
    static CrowdState s;
    return s;
}

// Enabled, on an active object, and not on its way out of the world.
bool takesPart(const Behaviour& b) {
    return b.IsActiveAndEnabled() && !b.IsDestroying() && !b.Owner().IsDestroying();
}

// The agents lie side by side, but their objects lie all over memory: asking for the objects of
// the next agents early hides the wait. An agent spans two or three cache lines, and the step
// reads fields in each.
void prefetchAgent(const NavAgent* agent) {
    const char* first = reinterpret_cast<const char*>(agent);
    __builtin_prefetch(first);
    __builtin_prefetch(first + 64);
    __builtin_prefetch(first + sizeof(NavAgent) - 1);
}

// The lines of an object from its flags (whether it is going) to the end of its transform
// (placement, parent, watcher): the step reads the flags, reads and writes the placement.
void prefetchObject(const Object& object) {
    const char* first = reinterpret_cast<const char*>(&object);
    const char* last = reinterpret_cast<const char*>(&object.GetTransform() + 1);
    for (const char* at = first; at < last; at += 64) {
        __builtin_prefetch(at);
    }
    __builtin_prefetch(last - 1);
}

// Objects are asked for this many agents ahead, the agents themselves twice as far.
constexpr size_t kPrefetchAhead = 8;

void prefetchAhead(const std::vector<NavAgent*>& agents, size_t i) {
    if (i + 2 * kPrefetchAhead < agents.size()) {
        prefetchAgent(agents[i + 2 * kPrefetchAhead]);
    }
    if (i + kPrefetchAhead < agents.size()) {
        prefetchObject(agents[i + kPrefetchAhead]->Owner());
    }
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

// Keeps a body of `radius` at (x, z) on the ground; true when the ground left it where it was.
bool keepOnGround(const NavGround& ground, float& x, float& z, float radius) {
    const uint32_t xBefore = FloatBits(x);
    const uint32_t zBefore = FloatBits(z);
    ground.ConstrainPlanar(x, z, radius);
    return FloatBits(x) == xBefore && FloatBits(z) == zBefore;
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
    // Drops the agents that are gone; the others are s.live, in creation order.
    static void gather(CrowdState& s);
    // The agent's velocity for this step: toward its destination at up to its speed, changing
    // by at most acceleration * dt.
    static Vec3 steering(const NavAgent& agent, Vec3 position, float radius,
                         const NavGround* ground, float dt);
    // Picks the agents that take part (s.active) and moves each by its velocity, kept on the
    // ground.
    static void steer(CrowdState& s, const NavGround* ground, float dt);
    // Lists the pairs of agents closer than touching plus `margin` into s.runs and s.neighbours.
    static void findNeighbours(CrowdState& s, float margin);
    static void separate(CrowdState& s, const NavGround* ground);
    static void writeBack(CrowdState& s, const NavGround* ground, float dt);
};

void CrowdStep::gather(CrowdState& s) {
    s.live.clear();
    size_t kept = 0;
    const size_t count = s.agents.size();
    for (size_t i = 0; i < count; ++i) {
        // Each handle's entry in the handle table is a wait of its own.
        if (i + 2 * kPrefetchAhead < count) {
            s.agents[i + 2 * kPrefetchAhead].Prefetch();
        }
        const Ref<NavAgent> ref = s.agents[i];
        if (NavAgent* agent = ref.get()) {
            s.agents[kept++] = ref;
            s.live.push_back(agent);
        }
    }
    s.agents.resize(kept);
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
    s.active.clear();
    const size_t live = s.live.size();
    s.resizeScratch(live);  // room for every agent; trimmed to the moving ones below
    for (size_t k = 0; k < live; ++k) {
        prefetchAhead(s.live, k);
        NavAgent& agent = *s.live[k];
        if (!takesPart(agent)) {
            continue;
        }
        const size_t i = s.active.size();
        s.active.push_back(&agent);
        Transform& transform = agent.Owner().GetTransform();
        s.transform[i] = &transform;
        s.turnSpeed[i] = agent.angularSpeed;
        const Vec3 position = transform.Position();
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
            s.settled[i] = keepOnGround(*ground, x, z, radius);
        }
        s.x[i] = s.movedX[i] = x;
        s.z[i] = s.movedZ[i] = z;
    }
    s.resizeScratch(s.active.size());
}

void CrowdStep::findNeighbours(CrowdState& s, float margin) {
    const size_t count = s.active.size();
    size_t found = 0;
    s.runs.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const float xi = s.x[i];
        const float zi = s.z[i];
        const float ri = s.radius[i];
        const size_t runStart = found;
        s.grid.ForEachRowNear(xi, zi, [&](const uint32_t* first, const uint32_t* last) {
            const size_t room = found + static_cast<size_t>(last - first);
            if (room > s.neighbours.size()) {
                s.neighbours.resize(std::max(room, 2 * s.neighbours.size()));
            }
            // Every candidate is written and only the kept ones are counted, so that the
            // unpredictable tests do not branch.
            CrowdState::Neighbour* out = s.neighbours.data();
            for (const uint32_t* k = first; k != last; ++k) {
                const uint32_t j = *k;
                const float reach = ri + s.radius[j] + margin;
                const float dx = s.x[j] - xi;
                const float dz = s.z[j] - zi;
                out[found] = {j, ri + s.radius[j]};
                found += static_cast<size_t>((j > i) & (dx * dx + dz * dz < reach * reach));
            }
        });
        if (found > runStart) {
            s.runs.push_back({i, static_cast<uint32_t>(found)});
        }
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
    findNeighbours(s, margin);
    const CrowdState::Neighbour* neighbours = s.neighbours.data();
    for (int pass = 0; pass < kSeparationPasses; ++pass) {
        bool anyMoved = false;
        uint32_t runStart = 0;
        for (const auto& [i, runEnd] : s.runs) {
            // No other pair of this pass moves agent i while its own run is met.
            float xi = s.x[i];
            float zi = s.z[i];
            bool moved = false;
            for (uint32_t k = runStart; k < runEnd; ++k) {
                const auto [j, touching] = neighbours[k];
                float dx = s.x[j] - xi;
                float dz = s.z[j] - zi;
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
                xi -= dx * push;
                zi -= dz * push;
                s.x[j] += dx * push;
                s.z[j] += dz * push;
                s.settled[j] = 0;
                moved = true;
            }
            s.x[i] = xi;
            s.z[i] = zi;
            if (moved) {
                s.settled[i] = 0;
                anyMoved = true;
            }
            runStart = runEnd;
        }
        if (ground != nullptr) {
            for (size_t i = 0; i < count; ++i) {
                if (!s.settled[i]) {
                    s.settled[i] = keepOnGround(*ground, s.x[i], s.z[i], s.radius[i]);
                    anyMoved = anyMoved || !s.settled[i];
                }
            }
        }
        // A pass that moved nobody leaves the next one the same crowd, so it would do nothing.
        if (!anyMoved) {
            break;
        }
    }
}

void CrowdStep::writeBack(CrowdState& s, const NavGround* ground, float dt) {
    const size_t count = s.active.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 8 < count) {
            __builtin_prefetch(s.transform[i + 8], 1);
            __builtin_prefetch(reinterpret_cast<const char*>(s.transform[i + 8] + 1) - 1, 1);
            __builtin_prefetch(&s.active[i + 8]->velocity_, 1);
        }
        Transform& transform = *s.transform[i];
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
        s.active[i]->velocity_ = velocity;
        const float height = ground != nullptr ? ground->height : transform.Position().y;
        transform.SetPosition({s.x[i], height, s.z[i]});

        if (s.turnSpeed[i] > 0 && Dot(velocity, velocity) > 1e-6f) {
            // The facing crossed with the motion (positive toward +x of +z) and along it, in x/z.
            const Quat rotation = transform.Rotation();
            const Vec3 forward = rotation * Vec3::Forward();
            const float cross = forward.z * velocity.x - forward.x * velocity.z;
            const float along = forward.x * velocity.x + forward.z * velocity.z;
            if (const std::optional<Quat> turn =
                    s.facing.Toward(cross, along, s.turnSpeed[i] * dt)) {
                transform.SetRotation(*turn * rotation);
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
    s.live.clear();
    s.active.clear();
}

}  // namespace Crowd
}  // namespace engine
