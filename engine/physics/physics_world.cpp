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
    partners_.clear();
    partnersBefore_.clear();
    tick_ += 2;
    began_.clear();
}

void PhysicsWorld::Step(float dt) {
    compact();
    ++tick_;
    moveBodies(dt);
    gatherProxies();
    findContacts();
    reportBegun();
}

void PhysicsWorld::moveBodies(float dt) {
    Vec3 gravity = Physics::Gravity();
    // Bodies and their objects are asked for ahead of their turn, as in gatherProxies.
    constexpr size_t kAhead = 4;
    const size_t count = bodies_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) {
            __builtin_prefetch(bodies_[i + 2 * kAhead]);
        }
        if (i + kAhead < count) {
            __builtin_prefetch(&bodies_[i + kAhead]->Owner());
            __builtin_prefetch(&bodies_[i + kAhead]->GetTransform());
        }
        Body* body = bodies_[i];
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
    // The layers' filters, looked up once a tick instead of once a collider: the settings do not
    // change while the tick runs.
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        layerFilters_[2 * layer] = filterOf(layer, false);
        layerFilters_[2 * layer + 1] = filterOf(layer, true);
    }
    auto filterFor = [this](int layer, bool hasBody) {
        return layer >= 0 && layer < Layers::kCount ? layerFilters_[2 * layer + (hasBody ? 1 : 0)]
                                                    : filterOf(layer, hasBody);
    };
    proxies_.clear();
    bounds_.clear();
    filters_.clear();
    std::swap(partners_, partnersBefore_);
    partners_.clear();
    // The colliders, their objects, placements and bodies lie all over memory: each is asked for
    // a few colliders ahead of its turn, what it points to once it has arrived.
    constexpr size_t kAhead = 4;
    const size_t count = colliders_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 3 * kAhead < count) {
            __builtin_prefetch(colliders_[i + 3 * kAhead]);
        }
        if (i + 2 * kAhead < count) {
            const Collider* soon = colliders_[i + 2 * kAhead];
            __builtin_prefetch(&soon->Owner());
            __builtin_prefetch(&soon->GetTransform());
            __builtin_prefetch(&detail::HandleSlots()[soon->carrier_.RawIndex()]);
        }
        if (i + kAhead < count) {
            __builtin_prefetch(colliders_[i + kAhead]->carrier_.get());
        }
        Collider* c = colliders_[i];
        if (onItsWayOut(*c)) {
            continue;
        }
        Body* body = bodyOf(*c);
        const uint32_t partnerBefore =
            c->proxyTick_ + 1 == tick_ ? partnersBefore_[c->proxyIndex_] : 0;
        c->proxyIndex_ = static_cast<uint32_t>(proxies_.size());
        c->proxyTick_ = tick_;
        partners_.push_back(0);
        proxies_.push_back({c, c->ComputeWorldShape(), body,
                            body != nullptr ? &body->GetTransform() : nullptr, c->serial_,
                            partnerBefore, body != nullptr && !body->isKinematic, c->isTrigger});
        // Half the skin on each side: boxes within a skin of each other overlap.
        bounds_.push_back(proxies_.back().shape.Bounds().Expanded(kContactSkin * 0.5f));
        filters_.push_back(filterFor(c->Owner().Layer(), body != nullptr));
    }
}

void PhysicsWorld::findContacts() {
    std::swap(touching_, touchedBefore_);
    touching_.Clear(touchedBefore_.Size());
    const std::vector<BroadPhase::Pair>& pairs = broadPhase_.FindPairs(bounds_, filters_);
    // The body a contact may push, and its placement, are asked for a few pairs ahead.
    constexpr size_t kAhead = 4;
    for (size_t k = 0; k < pairs.size(); ++k) {
        if (k + kAhead < pairs.size()) {
            for (uint32_t soon : {pairs[k + kAhead].first, pairs[k + kAhead].second}) {
                if (Body* body = proxies_[soon].body) {
                    __builtin_prefetch(body);
                    __builtin_prefetch(proxies_[soon].bodyTransform);
                }
            }
        }
        const auto [first, second] = pairs[k];
        Proxy& a = proxies_[first];
        Proxy& b = proxies_[second];
        std::optional<ShapeContact> contact =
            FindContact(a.shape, b.shape, kContactSkin, ContactPoint::Skipped);
        if (!contact) {
            continue;
        }
        if (!stillTouching(first, second)) {
            // Only a beginning contact is told where it is: worked out again, point and all,
            // from the same shapes (before the push below moves one), so it is the same contact.
            const Vec3 point = FindContact(a.shape, b.shape, kContactSkin).value().point;
            began_.push_back({first, second, a.collider, b.collider, point, contact->normal});
        }
        resolve(a, b, *contact);
    }
}

bool PhysicsWorld::stillTouching(uint32_t first, uint32_t second) {
    // Each touching pair is noted once: by a proxy with no partner yet this tick, the later
    // collider's first, else in the table. Looking in all three places finds it wherever it went.
    const Proxy& a = proxies_[first];
    const Proxy& b = proxies_[second];
    const uint64_t key = pairKey(a.serial, b.serial);
    const bool before = a.partnerBefore == b.serial || b.partnerBefore == a.serial ||
                        (touchedBefore_.Size() != 0 && touchedBefore_.Find(key) != nullptr);
    const bool aIsLater = a.serial > b.serial;
    uint32_t& laterPartner = partners_[aIsLater ? first : second];
    uint32_t& earlierPartner = partners_[aIsLater ? second : first];
    if (laterPartner == 0) {
        laterPartner = aIsLater ? b.serial : a.serial;
    } else if (earlierPartner == 0) {
        earlierPartner = aIsLater ? a.serial : b.serial;
    } else {
        touching_.Insert(key, 1);
    }
    return before;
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
