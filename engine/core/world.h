// World: owns every live scene object, keeps the scene's top-level order and the behaviours in
// creation order, and carries out destruction at the end of the frame. One world per run; the
// test fixture resets it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {

class World {
public:
    static World& Get();
    // Drops every object without calling hooks: a fresh world for a new run or test.
    static void Reset();

    // A new live top-level object, active, on layer 0.
    Object& CreateObject(std::string name);
    // Puts a finished tree of template objects (built by the loader or by copying) into the world
    // as live objects under `parent` (null: top level), then runs Created()/Enabled() in tree
    // order, parents first. With KeepWorld the root's local placement is taken as its world
    // placement and converted relative to the parent before any hook runs.
    Object& AdoptTree(std::unique_ptr<Object> root, Object* parent, Placement rootPlacement);

    // The first active object with that name, or with that path ("Root/Child"), in the scene's
    // top-level order, depth first.
    Object* Find(std::string_view nameOrPath) const;
    const std::vector<Object*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objectCount_; }

    // [SECTION] Driven by the frame loop
    // Behaviours made since the last call join the tick list (in creation order).
    void AdmitNewBehaviours();
    // Each walks the ticking behaviours that are active and enabled and not being destroyed, in
    // creation order.
    // Behaviours made during a walk wait for the next AdmitNewBehaviours().
    void TickPhysics();
    // FirstFrame() (once) then FrameTick().
    void TickFrame();
    void TickLate();
    size_t TickingCount() const { return ticking_.size(); }
    // Removes what was destroyed during the frame: Disabled() and Destroyed() run children first.
    void FlushDestroyed();
    // Scene change: destroys every top-level object that is not persistent, at once.
    void DestroyNonPersistent();

    // Calls a hook, containing any failure to it: the failure is logged with the hook's name and
    // the behaviour's object and type, and the caller goes on.
    static void CallHook(Behaviour& b, const char* hookName, void (Behaviour::*hook)());

    // [SECTION] Used by Object and Component
    void QueueDestroy(Object& object);
    void QueueComponentDestroy(Component& component);
    void ComponentAttached(Component& component);
    void ActivationChanged(Object& object, bool nowActive);
    void BehaviourEnabledChanged(Behaviour& b);
    std::vector<Object*>& MutableRoots() { return roots_; }
    void DetachRoot(Object& object);
    void AttachRoot(Object& object, int index = -1);

private:
    World() = default;
    // Bits of tickWants_: which walks may have something to call on the behaviour.
    static constexpr uint8_t kWantsFrameWalk = 1;
    static constexpr uint8_t kWantsPhysicsTick = 2;
    static constexpr uint8_t kWantsLateTick = 4;
    static uint8_t wantedTicks(const Behaviour& b);
    // The first place at or after `from` (below `count`) whose tickWants_ has a `wanted` bit.
    size_t nextWanted(size_t from, size_t count, uint8_t wanted) const;
    template <typename Fn>
    void forEachTicking(uint8_t wanted, Fn&& tick);
    void adopt(std::unique_ptr<Object> object, std::vector<Object*>& adopted);
    void setHierarchyActive(Object& object, bool parentActive);
    void refreshTickable(Object& object);
    void wake(Object& object);
    void removeNow(Object& object);
    // Disabled() and Destroyed() as due, and out of the tick lists.
    void retireBehaviour(Behaviour& b);

    std::vector<std::unique_ptr<Object>> objects_;
    size_t objectCount_ = 0;
    std::vector<Object*> roots_;
    std::vector<Behaviour*> ticking_;
    // Beside ticking_, one byte each: the walks read these first and visit only the behaviours
    // that may have a hook to run, instead of every behaviour in the world three times a frame.
    // A set bit sends the walk to the behaviour, which decides; a clear bit means it has nothing
    // to run in that walk. Rewritten whenever what it sums up changes.
    std::vector<uint8_t> tickWants_;
    std::vector<Behaviour*> newBehaviours_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Object*> activationStack_;  // setHierarchyActive's copies of children lists
    bool tickListHasHoles_ = false;
};

}  // namespace engine
