// The physics state of the run: the enabled colliders and bodies in the order they were enabled,
// the pairs that touched in the last tick, and the tick itself. Internal to engine/physics (the
// public face is physics.h). Main thread; the tick runs on the fixed physics clock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/layers.h"
#include "engine/physics/body.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/collider.h"
#include "engine/physics/flat_map.h"
#include "engine/physics/narrow_phase.h"

namespace engine {

class PhysicsWorld {
public:
    // Two colliders closer than this count as touching; overlaps are pushed out down to zero, so a
    // body resting on the ground keeps touching it.
    static constexpr float kContactSkin = 1e-3f;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);

    static PhysicsWorld& Get();

    // [SECTION] Kept up to date by the components' Enabled() and Disabled()
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Body& body);
    void Remove(Body& body);

    // The enabled colliders in enabling order (those on objects being destroyed included).
    const std::vector<Collider*>& Colliders();

    void Step(float dt);
    // Forgets the touching pairs and unlists everything: a fresh run.
    void Reset();

private:
    PhysicsWorld() = default;

    struct Proxy {
        Collider* collider;
        WorldShape shape;
        Body* body;                // null: the collider is static
        Transform* bodyTransform;  // the body's placement, null without a body
        uint32_t serial;
        uint32_t partnerBefore;  // a collider it touched in the last tick, 0 when none is known
        bool dynamic;            // has a body that physics moves
        bool trigger;
    };
    struct Began {
        uint32_t first;  // proxy indices, first < second
        uint32_t second;
        Ref<Collider> a;
        Ref<Collider> b;
        Vec3 point;
        Vec3 normal;  // toward a
    };

    void compact();
    void moveBodies(float dt);
    void gatherProxies();
    Body* bodyOf(Collider& collider);
    static Body* findBody(const Collider& collider);
    void findContacts();
    // Notes that the pair touches in this tick; true when it touched in the last one too.
    bool stillTouching(uint32_t first, uint32_t second);
    void resolve(Proxy& a, Proxy& b, const ShapeContact& contact);
    void reportBegun();

    std::vector<Collider*> colliders_;
    std::vector<Body*> bodies_;
    bool collidersHaveHoles_ = false;
    bool bodiesHaveHoles_ = false;
    uint32_t bodyListings_ = 0;  // counts every listing, so that a body listed again is told apart

    std::vector<Proxy> proxies_;
    std::vector<Aabb> bounds_;
    std::vector<BroadPhase::Filter> filters_;  // layers that collide, and not two static ones
    // By layer: the filter of a collider without a body, then with one (refreshed every tick).
    std::array<BroadPhase::Filter, 2 * Layers::kCount> layerFilters_{};
    BroadPhase broadPhase_;
    // Counts the ticks; Reset skips one, so that no partner a collider remembers outlives the run.
    uint32_t tick_ = 0;
    // By proxy: one collider (its serial) it touches in this tick, 0 when none is noted yet. The
    // usual single contact (a unit on the ground) is found again here without a lookup.
    std::vector<uint32_t> partners_;
    std::vector<uint32_t> partnersBefore_;  // the last tick's, by its proxies
    // Pair key -> 1: the pairs touching in this tick that neither proxy holds.
    FlatMap touching_;
    FlatMap touchedBefore_;
    std::vector<Began> began_;
    std::vector<Began> reporting_;  // the tick's began_, while its handlers run
};

namespace Physics {
// Standard gravity, every layer colliding with every layer (physics_settings.cpp).
void ResetSettings();
// Bit b set: `layer` collides with layer b. None for a layer out of range.
uint32_t LayersCollidingWith(int layer);
}  // namespace Physics

}  // namespace engine
