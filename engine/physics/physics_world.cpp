#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/physics/contact.h"
#include "engine/physics/object_hooks.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

bool onItsWayOut(const Behaviour& b) {
    return b.IsDestroying() || b.Owner().IsDestroying();
}

// Pairs whose layers do not collide, or where neither side has a body, never reach the exact
// test: the broad phase drops them. A collider with a body goes in the upper half of the
// category bits, one without in the lower half; the latter accept only the upper half.
BroadPhase::Filter filterOf(int layer, bool hasBody) {
    static_assert(Layers::kCount <= 32, "a layer bit and its body flag share 64 bits");
    const uint64_t layerBit = layer >= 0 && layer < Layers::kCount ? uint64_t{1} << layer : 0;
    const uint64_t collides = Physics::LayersCollidingWith(layer);
    if (hasBody) {
        return {layerBit << 32, collides | (collides << 32)};
    }
    return {layerBit, collides << 32};
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders of objects that outlive it at exit still unlist themselves.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.slot_ != kNotListed) {
        return;
    }
    collider.slot_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.slot_ == kNotListed) {
        return;
    }
    colliders_[collider.slot_] = nullptr;
    collider.slot_ = kNotListed;
    collidersHaveHoles_ = true;
}

void PhysicsWorld::Add(Body& body) {
    if (body.slot_ != kNotListed) {
        return;
    }
    body.slot_ = bodies_.size();
    body.listing_ = ++bodyListings_;
    bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Body& body) {
    if (body.slot_ == kNotListed) {
        return;
    }
    bodies_[body.slot_] = nullptr;
    body.slot_ = kNotListed;
    bodiesHaveHoles_ = true;
}

const std::vector<Collider*>& PhysicsWorld::Colliders() {
    compact();
    return colliders_;
}

void PhysicsWorld::compact() {
    // Stable, so that the enabling order survives.
    auto closeGaps = [](auto& list, bool& hasHoles) {
        if (!hasHoles) {
            return;
        }
        size_t kept = 0;
        for (auto* item : list) {
            if (item != nullptr) {
                item->slot_ = kept;
                list[kept++] = item;
            }
        }
        list.resize(kept);
        hasHoles = false;
    };
    closeGaps(colliders_, collidersHaveHoles_);
    closeGaps(bodies_, bodiesHaveHoles_);
}

void PhysicsWorld::Reset() {
    compact();
    for (Collider* c : colliders_) {
        c->slot_ = kNotListed;
    }
    for (Body* b : bodies_) {
        b->slot_ = kNotListed;
    }
    colliders_.clear();
    bodies_.clear();
    touching_.Clear(0);
    touchedBefore_.Clear(0);
    began_.clear();
}

void PhysicsWorld::Step(float dt) {
    compact();
    moveBodies(dt);
    gatherProxies();
    findContacts();
    reportBegun();
}

void PhysicsWorld::moveBodies(float dt) {
    Vec3 gravity = Physics::Gravity();
    for (Body* body : bodies_) {
        if (body->isKinematic || onItsWayOut(*body)) {
            continue;
        }
        if (body->useGravity) {
            body->velocity += gravity * dt;
        }
        if (body->velocity != Vec3::Zero()) {
            body->GetTransform().Translate(body->velocity * dt);
        }
    }
}

Body* PhysicsWorld::bodyOf(Collider& collider) {
    // A body on the collider's own object stays the one that carries it for as long as it stays
    // listed: bodies listed later come after it, and a body on its way out never comes back.
    if (Body* carrier = collider.carrier_.get()) {
        if (carrier->slot_ != kNotListed && carrier->listing_ == collider.carrierListing_ &&
            !onItsWayOut(*carrier)) {
            return carrier;
        }
    }
    Body* body = findBody(collider);
    const bool onItsOwnObject = body != nullptr && &body->Owner() == &collider.Owner();
    collider.carrier_ = onItsOwnObject ? body : nullptr;
    collider.carrierListing_ = onItsOwnObject ? body->listing_ : 0;
    return body;
}

Body* PhysicsWorld::findBody(const Collider& collider) {
    // The nearest object on the collider's object or above it with a listed body carries it; of
    // several bodies there, the one listed first.
    for (const Object* o = &collider.Owner(); o != nullptr; o = o->Parent()) {
        Body* first = nullptr;
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<Body*>(component.get());
            if (body != nullptr && body->slot_ != kNotListed && !onItsWayOut(*body) &&
                (first == nullptr || body->slot_ < first->slot_)) {
                first = body;
            }
        }
        if (first != nullptr) {
            return first;
        }
    }
    return nullptr;
}

void PhysicsWorld::gatherProxies() {
    proxies_.clear();
    bounds_.clear();
    filters_.clear();
    for (Collider* c : colliders_) {
        if (onItsWayOut(*c)) {
            continue;
        }
        Body* body = bodyOf(*c);
        proxies_.push_back({c, c->ComputeWorldShape(), body, c->serial_,
                            body != nullptr && !body->isKinematic, c->isTrigger});
        // Half the skin on each side: boxes within a skin of each other overlap.
        bounds_.push_back(proxies_.back().shape.Bounds().Expanded(kContactSkin * 0.5f));
        filters_.push_back(filterOf(c->Owner().Layer(), body != nullptr));
    }
}

void PhysicsWorld::findContacts() {
    std::swap(touching_, touchedBefore_);
    touching_.Clear(touchedBefore_.Size());
    for (const auto& [first, second] : broadPhase_.FindPairs(bounds_, filters_)) {
        Proxy& a = proxies_[first];
        Proxy& b = proxies_[second];
        std::optional<ShapeContact> contact = FindContact(a.shape, b.shape, kContactSkin);
        if (!contact) {
            continue;
        }
        uint64_t key = pairKey(a.serial, b.serial);
        touching_.Insert(key, 1);
        if (touchedBefore_.Find(key) == nullptr) {
            began_.push_back(
                {first, second, a.collider, b.collider, contact->point, contact->normal});
        }
        resolve(a, b, *contact);
    }
}

void PhysicsWorld::resolve(Proxy& a, Proxy& b, const ShapeContact& contact) {
    if (a.trigger || b.trigger || a.dynamic == b.dynamic || contact.depth <= 0) {
        return;
    }
    Proxy& mover = a.dynamic ? a : b;
    Vec3 out = a.dynamic ? contact.normal : -contact.normal;
    Vec3 push = out * contact.depth;
    mover.body->GetTransform().Translate(push);
    mover.shape.Translate(push);
    float into = Dot(mover.body->velocity, out);
    if (into < 0) {
        mover.body->velocity -= out * into;
    }
}

void PhysicsWorld::reportBegun() {
    // Handlers may enable, disable or destroy colliders: they see a finished tick. Swapped, not
    // moved, so that both lists keep their room from tick to tick.
    std::vector<Began>& began = reporting_;
    began.swap(began_);
    began_.clear();
    std::sort(began.begin(), began.end(), [](const Began& x, const Began& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    auto stillThere = [](Collider* c) {
        return c != nullptr && c->IsActiveAndEnabled() && !onItsWayOut(*c);
    };
    for (const Began& event : began) {
        Collider* a = event.a.get();
        Collider* b = event.b.get();
        // A handler earlier in this tick may have switched one of the two off.
        if (!stillThere(a) || !stillThere(b)) {
            continue;
        }
        Contact toA{a, b, &b->Owner(), event.point, event.normal};
        CallOnBehaviours(a->Owner(), "CollisionBegan", &Behaviour::CollisionBegan, toA);
        Contact toB{b, a, &a->Owner(), event.point, -event.normal};
        CallOnBehaviours(b->Owner(), "CollisionBegan", &Behaviour::CollisionBegan, toB);
    }
    began.clear();
}

}  // namespace engine
