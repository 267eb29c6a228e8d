#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/object.h"
#include "engine/physics/contact.h"
#include "engine/physics/object_hooks.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

uint64_t objectKey(const Object* object) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
}

bool onItsWayOut(const Behaviour& b) {
    return b.IsDestroying() || b.Owner().IsDestroying();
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

Body* PhysicsWorld::bodyOf(const Collider& collider) const {
    // The nearest body on the collider's object or above it carries the collider.
    for (const Object* o = &collider.Owner(); o != nullptr; o = o->Parent()) {
        if (const uint32_t* index = bodyByObject_.Find(objectKey(o))) {
            return bodies_[*index];
        }
    }
    return nullptr;
}

void PhysicsWorld::gatherProxies() {
    bodyByObject_.Clear(bodies_.size());
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
        if (!onItsWayOut(*bodies_[i])) {
            bodyByObject_.Insert(objectKey(&bodies_[i]->Owner()), i);
        }
    }
    proxies_.clear();
    bounds_.clear();
    for (Collider* c : colliders_) {
        if (onItsWayOut(*c)) {
            continue;
        }
        Body* body = bodyOf(*c);
        proxies_.push_back({c, c->ComputeWorldShape(), body, c->serial_, c->Owner().Layer(),
                            body != nullptr && !body->isKinematic, c->isTrigger});
        // Half the skin on each side: boxes within a skin of each other overlap.
        bounds_.push_back(proxies_.back().shape.Bounds().Expanded(kContactSkin * 0.5f));
    }
}

void PhysicsWorld::findContacts() {
    std::swap(touching_, touchedBefore_);
    touching_.Clear(touchedBefore_.Size());
    for (const auto& [first, second] : broadPhase_.FindPairs(bounds_)) {
        Proxy& a = proxies_[first];
        Proxy& b = proxies_[second];
        if ((a.body == nullptr && b.body == nullptr) || !Physics::LayersCollide(a.layer, b.layer)) {
            continue;
        }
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
