/*
 * Runs the life of objects and behaviours in the one current World, from adoption through ticking
 * to removal. New behaviours wait in newBehaviours_ until AdmitNewBehaviours puts them on the tick
 * list. That list is two parallel arrays, ticking_ and tickWants_, which must keep the same length
 * and order; refreshTickable keeps the bytes in step with each behaviour's state. Destroying only
 * marks and queues; FlushDestroyed removes and then compacts the tick list, so it must run outside
 * the tick walks.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr size_t kPrefetchAhead = 4;

std::unique_ptr<World>& worldSlot() {
    static std::unique_ptr<World> world;
    return world;
}
}  // namespace

World& World::Get() {
    auto& slot = worldSlot();
    if (!slot) {
        slot.reset(new World());
    }
    return *slot;
}

void World::Reset() {
    // The new World is in the slot before the old one is deleted, so Get() called from a
    // destructor of the old tree returns the new World.
    worldSlot().reset(new World());
}

// An exception ends here, so one failing hook does not stop the walk that called it. Callers set
// their flags before the call, so a Created() that throws is not tried again.
void World::CallHook(Behaviour& b, const char* hookName, void (Behaviour::*hook)()) {
    try {
        (b.*hook)();
    } catch (const std::exception& e) {
        Log::Error(Str(hookName, " of ", b.TypeName(), " on \"", b.Owner().Name(),
                       "\" failed: ", e.what()));
    } catch (...) {
        Log::Error(Str(hookName, " of ", b.TypeName(), " on \"", b.Owner().Name(),
                       "\" failed with an unknown error"));
    }
}

Object& World::CreateObject(std::string name) {
    return AdoptTree(Object::CreatePrototype(std::move(name)), nullptr, Placement::KeepLocal);
}

// Moves ownership of the tree from ownedChildren_ into objects_, parent before children, and
// records that order in adopted. The links between the transforms stay as they are.
void World::adopt(std::unique_ptr<Object> object, std::vector<Object*>& adopted) {
    Object& raw = *object;
    raw.live_ = true;
    raw.worldSlot_ = objects_.size();
    auto children = std::move(raw.ownedChildren_);
    raw.ownedChildren_.clear();
    objects_.push_back(std::move(object));
    ++objectCount_;
    adopted.push_back(&raw);
    for (const auto& c : raw.components_) {
        if (c->IsBehaviour()) {
            newBehaviours_.push_back(static_cast<Behaviour*>(c.get()));
        }
    }
    for (auto& child : children) {
        adopt(std::move(child), adopted);
    }
}

Object& World::AdoptTree(std::unique_ptr<Object> root, Object* parent, Placement rootPlacement) {
    const bool rootLocalIsWorld = rootPlacement == Placement::KeepWorld;
    Object& raw = *root;
    Vec3 worldPosition = raw.transform_.localPosition_;
    Quat worldRotation = raw.transform_.localRotation_;
    Vec3 worldScale = raw.transform_.localScale_;

    std::vector<Object*> adopted;
    adopt(std::move(root), adopted);
    raw.transform_.parent_ = parent;
    if (parent != nullptr) {
        parent->transform_.children_.push_back(&raw);
    } else {
        roots_.push_back(&raw);
    }
    // With KeepWorld the template root's local values are taken as its world placement. They are
    // converted after the parent is linked, since the conversion reads the parent chain.
    if (rootLocalIsWorld && parent != nullptr) {
        raw.transform_.SetWorldPlacement(worldPosition, worldRotation, worldScale);
    }
    // Activity comes before tickability, which is derived from it, and both before any hook.
    raw.updateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    for (Object* object : adopted) {
        refreshTickable(*object);
    }
    // Parents wake before children, and only once the whole tree is in place, so that Created()
    // may look at any part of it.
    for (Object* object : adopted) {
        if (object->live_ && object->activeInHierarchy_) {
            wake(*object);
        }
    }
    return raw;
}

void World::refreshTickable(Object& object) {
    for (const auto& c : object.components_) {
        if (c->IsBehaviour()) {
            auto& b = static_cast<Behaviour&>(*c);
            b.tickable_ =
                b.enabled_ && object.activeInHierarchy_ && !object.destroying_ && !b.IsDestroying();
            // A behaviour not yet admitted has no byte; AdmitNewBehaviours works it out then.
            if (b.ticking_) {
                tickWants_[b.tickIndex_] = wantedTicks(b);
            }
        }
    }
}

uint8_t World::wantedTicks(const Behaviour& b) {
    if (!b.tickable_) {
        return 0;
    }
    // Until FirstFrame has run only the frame walk is wanted, as TickFrame is what runs it;
    // physics and late ticks wait.
    if (!b.started_) {
        return kWantsFrameWalk;
    }
    uint8_t wanted = 0;
    if (!(b.unusedTicks_ & Behaviour::kUnusedFrameTick)) {
        wanted |= kWantsFrameWalk;
    }
    if (!(b.unusedTicks_ & Behaviour::kUnusedPhysicsTick)) {
        wanted |= kWantsPhysicsTick;
    }
    if (!(b.unusedTicks_ & Behaviour::kUnusedLateTick)) {
        wanted |= kWantsLateTick;
    }
    return wanted;
}

void World::wake(Object& object) {
    // Hooks may add components: walk by index and re-read the size.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!c->IsBehaviour()) {
            continue;
        }
        auto& b = static_cast<Behaviour&>(*c);
        // Created() waits until the object is first active. live_ pairs the other two hooks:
        // Enabled() runs as it turns true, Disabled() as it turns false. Both flags are set before
        // the call, so a hook that leads back here does not run twice.
        if (!b.created_) {
            b.created_ = true;
            CallHook(b, "Created", &Behaviour::Created);
        }
        if (b.enabled_ && !b.live_ && object.activeInHierarchy_ && !b.IsDestroying()) {
            b.live_ = true;
            CallHook(b, "Enabled", &Behaviour::Enabled);
        }
    }
}

void World::ComponentAttached(Component& component) {
    if (!component.IsBehaviour()) {
        return;
    }
    auto& b = static_cast<Behaviour&>(component);
    newBehaviours_.push_back(&b);
    refreshTickable(*b.owner_);
    // On an inactive object nothing runs yet; wake() calls Created() when the object is first
    // activated.
    if (b.owner_->activeInHierarchy_) {
        b.created_ = true;
        CallHook(b, "Created", &Behaviour::Created);
        if (b.enabled_ && !b.live_ && b.owner_->activeInHierarchy_) {
            b.live_ = true;
            CallHook(b, "Enabled", &Behaviour::Enabled);
        }
    }
}

void World::ActivationChanged(Object& object, bool parentActive) {
    setHierarchyActive(object, parentActive);
}

// The effective state is the parent's combined with the object's own flag. Hooks run where it
// changes, parents before children; a child whose own flag is off stays inactive when its parent
// comes back.
void World::setHierarchyActive(Object& object, bool parentActive) {
    bool nowActive = parentActive && object.activeSelf_;
    if (nowActive != object.activeInHierarchy_) {
        object.activeInHierarchy_ = nowActive;
        object.refreshBehavioursActivity();
        refreshTickable(object);
        if (nowActive) {
            wake(object);
        } else {
            for (size_t i = 0; i < object.components_.size(); ++i) {
                Component* c = object.components_[i].get();
                if (c->IsBehaviour() && static_cast<Behaviour*>(c)->live_) {
                    auto& b = static_cast<Behaviour&>(*c);
                    b.live_ = false;
                    CallHook(b, "Disabled", &Behaviour::Disabled);
                }
            }
        }
    }
    // A copy, since hooks may re-parent children: pushed on a stack that every level shares and
    // that keeps its storage, so that switching pooled objects allocates nothing. Read by index,
    // as the levels below may grow it.
    const auto& children = object.transform_.children_;
    const size_t first = activationStack_.size();
    activationStack_.insert(activationStack_.end(), children.begin(), children.end());
    const size_t end = activationStack_.size();
    // Each level uses its own stretch: with three children here at 0 to 2, a child with two puts
    // them at 3 and 4 and shrinks the stack back to 3 before returning.
    for (size_t i = first; i < end; ++i) {
        setHierarchyActive(*activationStack_[i], object.activeInHierarchy_);
    }
    activationStack_.resize(first);
}

void World::BehaviourEnabledChanged(Behaviour& b) {
    refreshTickable(*b.owner_);
    if (!b.owner_->activeInHierarchy_) {
        return;
    }
    if (b.enabled_ && !b.live_) {
        if (!b.created_) {
            b.created_ = true;
            CallHook(b, "Created", &Behaviour::Created);
        }
        b.live_ = true;
        CallHook(b, "Enabled", &Behaviour::Enabled);
    } else if (!b.enabled_ && b.live_) {
        b.live_ = false;
        CallHook(b, "Disabled", &Behaviour::Disabled);
    }
}

// Both arrays grow together, so tickIndex_ is valid in each. Attaching a behaviour leaves them
// alone, so a hook that adds one does not move the arrays under a running walk.
void World::AdmitNewBehaviours() {
    for (Behaviour* b : newBehaviours_) {
        b->ticking_ = true;
        b->tickIndex_ = ticking_.size();
        ticking_.push_back(b);
        tickWants_.push_back(wantedTicks(*b));
    }
    newBehaviours_.clear();
}

size_t World::nextWanted(size_t from, size_t count, uint8_t wanted) const {
    // Most of the list is idle (pooled objects waiting inactive, behaviours without this tick):
    // passed over eight at a time.
    const uint64_t wantedInEach = wanted * 0x0101010101010101ull;
    // The multiplication repeats the wanted bit in all eight bytes: 2 becomes 0x0202020202020202.
    // A hit says only that one of the eight matches, whatever the byte order; the loop below finds
    // which.
    while (from + 8 <= count) {
        uint64_t eight;
        std::memcpy(&eight, tickWants_.data() + from, sizeof eight);
        if (eight & wantedInEach) {
            break;
        }
        from += 8;
    }
    while (from < count && !(tickWants_[from] & wanted)) {
        ++from;
    }
    return from;
}

template <typename Fn>
void World::forEachTicking(uint8_t wanted, Fn&& tick) {
    const size_t count = ticking_.size();
    // Behaviours lie all over the heap: the next few that may tick are asked of the cache while
    // one ticks. Only a hint; which ones tick is decided below, as each is reached.
    size_t scout = 0;
    auto prefetchNext = [&] {
        scout = nextWanted(scout, count, wanted);
        if (scout < count) {
            __builtin_prefetch(ticking_[scout]);
            ++scout;
        }
    };
    for (size_t k = 0; k < kPrefetchAhead; ++k) {
        prefetchNext();
    }
    // The bytes are read as the walk arrives: a hook that switches off a later behaviour stops its
    // tick in this same walk, and one switched on further down still gets its turn.
    for (size_t i = nextWanted(0, count, wanted); i < count; i = nextWanted(i + 1, count, wanted)) {
        prefetchNext();
        Behaviour* b = ticking_[i];
        // Objects on their way out get no more ticks in their last frame.
        if (b != nullptr && b->tickable_) {
            tick(*b);
            // The hook may have started the behaviour or found a tick it does not override.
            tickWants_[i] = wantedTicks(*b);
        }
    }
}

void World::TickPhysics() {
    forEachTicking(kWantsPhysicsTick, [](Behaviour& b) {
        if (b.started_ && !(b.unusedTicks_ & Behaviour::kUnusedPhysicsTick)) {
            CallHook(b, "PhysicsTick", &Behaviour::PhysicsTick);
        }
    });
}

void World::TickFrame() {
    forEachTicking(kWantsFrameWalk, [](Behaviour& b) {
        if (!b.started_) {
            // Set before the call, so FirstFrame runs once even if it throws; FrameTick follows in
            // the same walk unless the behaviour is no longer tickable.
            b.started_ = true;
            CallHook(b, "FirstFrame", &Behaviour::FirstFrame);
            // FirstFrame may have switched it off.
            if (!b.tickable_) {
                return;
            }
        }
        if (!(b.unusedTicks_ & Behaviour::kUnusedFrameTick)) {
            CallHook(b, "FrameTick", &Behaviour::FrameTick);
        }
    });
}

void World::TickLate() {
    forEachTicking(kWantsLateTick, [](Behaviour& b) {
        if (b.started_ && !(b.unusedTicks_ & Behaviour::kUnusedLateTick)) {
            CallHook(b, "LateFrameTick", &Behaviour::LateFrameTick);
        }
    });
}

Object* World::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        // Roots sharing the name are tried in turn, but below each root Transform::Find follows
        // first matches. It passes through inactive objects too, hence the check on the result.
        for (Object* root : roots_) {
            if (root->activeInHierarchy_ && root->name_ == rootName) {
                Object* found = root->transform_.Find(nameOrPath.substr(slash + 1));
                if (found != nullptr && found->activeInHierarchy_) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // Roots and children go on the stack in reverse, so they come off in order: with A holding X,
    // then B, the visit is A, X, B. An inactive object hides its whole subtree.
    std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) {
            continue;
        }
        if (o->name_ == nameOrPath) {
            return o;
        }
        const auto& children = o->transform_.children_;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

// The whole subtree stops ticking now, while just the top object is queued: removeNow takes the
// descendants with it.
void World::QueueDestroy(Object& object) {
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        refreshTickable(*o);
        stack.insert(stack.end(), o->transform_.children_.begin(), o->transform_.children_.end());
    }
    destroyQueue_.push_back(Ref<Object>(&object));
}

void World::QueueComponentDestroy(Component& component) {
    // The tick flag reads the component's IsDestroying(), so the caller must have marked it before
    // this.
    refreshTickable(*component.owner_);
    componentDestroyQueue_.push_back(Ref<Component>(&component));
}

void World::retireBehaviour(Behaviour& b) {
    if (b.live_) {
        b.live_ = false;
        CallHook(b, "Disabled", &Behaviour::Disabled);
    }
    if (b.created_) {
        CallHook(b, "Destroyed", &Behaviour::Destroyed);
    }
    if (b.ticking_) {
        // A hole instead of an erase keeps the other behaviours' tickIndex_ right until
        // FlushDestroyed compacts the list.
        ticking_[b.tickIndex_] = nullptr;
        tickWants_[b.tickIndex_] = 0;
        b.ticking_ = false;
        tickListHasHoles_ = true;
    } else {
        // Still waiting for admission: left there, the pointer would outlive the behaviour and be
        // put on the tick list.
        newBehaviours_.erase(std::remove(newBehaviours_.begin(), newBehaviours_.end(), &b),
                             newBehaviours_.end());
    }
}

void World::removeNow(Object& object) {
    // Children leave before their parent, so a child's hooks can still see it.
    std::vector<Object*> children = object.transform_.children_;
    for (Object* child : children) {
        removeNow(*child);
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!c->IsBehaviour()) {
            continue;
        }
        retireBehaviour(static_cast<Behaviour&>(*c));
    }
    if (object.transform_.parent_ != nullptr) {
        auto& siblings = object.transform_.parent_->transform_.children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    } else {
        DetachRoot(object);
    }
    object.transform_.children_.clear();
    size_t slot = object.worldSlot_;
    // The last object fills the freed slot: of five, removing slot 1 puts the object from slot 4
    // there. If the removed one is itself last, nothing moves. doomed is deleted on return, once
    // the list and count are right again.
    std::unique_ptr<Object> doomed = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->worldSlot_ = slot;
    }
    objects_.pop_back();
    --objectCount_;
}

void World::FlushDestroyed() {
    // Hooks that run here may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Taking the batch out first lets hooks queue more without disturbing this loop; the outer
        // loop picks those up.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (c == nullptr) {
                continue;
            }
            if (c->IsBehaviour()) {
                retireBehaviour(static_cast<Behaviour&>(*c));
            }
            auto& list = c->owner_->components_;
            list.erase(std::find_if(list.begin(), list.end(),
                                    [c](const auto& owned) { return owned.get() == c; }));
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<Object>& ref : objects) {
            // An object queued twice, or along with its parent, may already be gone by its turn.
            if (Object* o = ref.get()) {
                removeNow(*o);
            }
        }
    }
    if (tickListHasHoles_) {
        size_t kept = 0;
        for (Behaviour* b : ticking_) {
            if (b != nullptr) {
                // The byte is moved while tickIndex_ still gives the old place. kept never passes
                // that place, so nothing unread is overwritten: A, hole, C becomes A, C, with C
                // going from 2 to 1.
                tickWants_[kept] = tickWants_[b->tickIndex_];
                b->tickIndex_ = kept;
                ticking_[kept++] = b;
            }
        }
        ticking_.resize(kept);
        tickWants_.resize(kept);
        tickListHasHoles_ = false;
    }
}

void World::DestroyNonPersistent() {
    std::vector<Object*> doomed;
    for (Object* root : roots_) {
        // The root's flag decides for its whole tree.
        if (!root->persistent_) {
            doomed.push_back(root);
        }
    }
    for (Object* root : doomed) {
        QueueDestroy(*root);
    }
    FlushDestroyed();
}

void World::DetachRoot(Object& object) {
    // A root is listed once. The ones moved in and out most (pooled effects and sounds handed out
    // and taken back) were attached last, behind the scene's own roots: looked for from the end.
    const auto at = std::find(roots_.rbegin(), roots_.rend(), &object);
    if (at != roots_.rend()) {
        // A reverse iterator's base() is one past its element: for b in a, b, c it points at c, so
        // the iterator is advanced first to erase b.
        roots_.erase(std::next(at).base());
    }
}

void World::AttachRoot(Object& object, int index) {
    // An index equal to the size is allowed and inserts at the end, where -1 or anything larger
    // also goes.
    if (index < 0 || index > static_cast<int>(roots_.size())) {
        roots_.push_back(&object);
    } else {
        roots_.insert(roots_.begin() + index, &object);
    }
}

}  // namespace engine
