// Behaviour: a component with hooks that the frame loop calls. All hooks are optional and run on
// the main thread; the order of a frame is written down once, in engine/runtime/frame_loop.cpp.
//   Created()   once, when made or copied in while active (or when first activated)
//   Enabled()   each time it becomes active and enabled;  Disabled() the reverse
//   FirstFrame() before its first FrameTick();  FrameTick() / LateFrameTick() every frame
//   PhysicsTick() every fixed physics step;  Destroyed() when its object leaves the world
// Inactive objects and disabled behaviours get no ticks. The base ticks are never called by
// subclasses: a tick that is not overridden is noticed on its first call and skipped afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

struct Contact;
struct PointerEvent;

class Behaviour : public Component {
public:
    bool IsBehaviour() const final { return true; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }
    // Active and enabled, and neither it nor its object is being destroyed: what the world's tick
    // walks go by, for systems that advance behaviours of their own the same way.
    bool GetsTicks() const { return tickable_; }

    // [SECTION] Lifecycle hooks
    virtual void Created() {}
    virtual void Enabled() {}
    virtual void FirstFrame() {}
    virtual void FrameTick() { unusedTicks_ |= kUnusedFrameTick; }
    virtual void PhysicsTick() { unusedTicks_ |= kUnusedPhysicsTick; }
    virtual void LateFrameTick() { unusedTicks_ |= kUnusedLateTick; }
    virtual void Disabled() {}
    virtual void Destroyed() {}
    virtual void CollisionBegan(const Contact&) {}

    // [SECTION] Pointer handlers (UI graphics and 3D colliders)
    virtual void PointerDown(const PointerEvent&) {}
    virtual void PointerUp(const PointerEvent&) {}
    virtual void PointerClick(const PointerEvent&) {}
    virtual void PointerEnter(const PointerEvent&) {}
    virtual void PointerExit(const PointerEvent&) {}
    virtual void DragBegin(const PointerEvent&) {}
    virtual void DragMove(const PointerEvent&) {}
    virtual void DragEnd(const PointerEvent&) {}

    bool HasStarted() const { return started_; }

private:
    friend class World;
    friend class Object;
    static constexpr uint8_t kUnusedFrameTick = 1;
    static constexpr uint8_t kUnusedPhysicsTick = 2;
    static constexpr uint8_t kUnusedLateTick = 4;

    bool enabled_ = true;
    // enabled_ and the owner's active-in-hierarchy flag, kept up to date by SetEnabled() and by
    // the Object whenever its activity changes, since systems ask it of many behaviours a frame.
    bool activeAndEnabled_ = false;
    // Enabled, active in the hierarchy and not being destroyed: kept up to date by the World so
    // that the tick walks touch nothing but the behaviour itself.
    bool tickable_ = false;
    uint8_t unusedTicks_ = 0;
    bool created_ = false;  // Created() has run
    bool live_ = false;     // Enabled() has run more recently than Disabled()
    bool started_ = false;  // FirstFrame() has run
    bool ticking_ = false;  // in the world's tick list
    size_t tickIndex_ = 0;
};

}  // namespace engine
