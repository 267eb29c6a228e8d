/*
 * Turns the frame's pointer state into calls on behaviours. DispatchPointer runs the layout, finds
 * the topmost graphic under the pointer and hands its object to the press, hover, drag and release
 * steps. These share one Press record, which lasts from pointer down to release, and the list of
 * hovered objects. Press, click and drag events go to the nearest object up the hierarchy that
 * answers them, while enter and exit are offered to each object on the chain.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_handler.h"

namespace engine::Ui {
namespace {
constexpr float kDefaultDragThreshold = 10;

struct Press {
    bool active = false;
    // True when a graphic was hit, even if nothing there answers; the pointer then stays captured
    // by the UI while the press lasts.
    bool onUi = false;
    // Cleared when another object takes the press over as a drag, so that the release sends no
    // click.
    bool clickable = false;
    bool dragging = false;
    Vec2 position;
    Ref<Object> target;      // received Down (or answers Click); gets Up and Click
    Ref<Object> dragTarget;  // answers the drag events
};

struct Events {
    Press press;
    std::vector<Ref<Object>> hovered;  // the hit graphic's object, then its ancestors
    bool pointerSeen = false;
    float dragThreshold = kDefaultDragThreshold;
};

Events& events() {
    static Events e;
    return e;
}

using Hook = void (Behaviour::*)(const PointerEvent&);

// Ties the bit that selects receivers to the hook to call and the name to log.
struct Kind {
    PointerEvents bit;
    Hook hook;
    const char* name;
};
constexpr Kind kDown{PointerEvents::Down, &Behaviour::PointerDown, "PointerDown"};
constexpr Kind kUp{PointerEvents::Up, &Behaviour::PointerUp, "PointerUp"};
constexpr Kind kClick{PointerEvents::Click, &Behaviour::PointerClick, "PointerClick"};
constexpr Kind kEnter{PointerEvents::Enter, &Behaviour::PointerEnter, "PointerEnter"};
constexpr Kind kExit{PointerEvents::Exit, &Behaviour::PointerExit, "PointerExit"};
constexpr Kind kDragBegin{PointerEvents::DragBegin, &Behaviour::DragBegin, "DragBegin"};
constexpr Kind kDragMove{PointerEvents::DragMove, &Behaviour::DragMove, "DragMove"};
constexpr Kind kDragEnd{PointerEvents::DragEnd, &Behaviour::DragEnd, "DragEnd"};

// The object's active and enabled behaviours that answer any of `kinds`, in component order.
std::vector<Ref<Behaviour>> answering(const Object& object, PointerEvents kinds) {
    std::vector<Ref<Behaviour>> out;
    for (const auto& owned : object.Components()) {
        if (!owned->IsBehaviour()) {
            continue;
        }
        auto* b = static_cast<Behaviour*>(owned.get());
        if (!b->IsActiveAndEnabled() || b->IsDestroying()) {
            continue;
        }
        // The hooks belong to Behaviour, but a class must also be a PointerHandler to say which
        // events it wants. Others are passed over, so the search goes on to their ancestors.
        auto* handler = dynamic_cast<PointerHandler*>(b);
        if (handler != nullptr && Answers(handler->HandledPointerEvents(), kinds)) {
            out.push_back(b);
        }
    }
    return out;
}

// Starts with `from` itself; null gives null, so a hit on nothing needs no check by the callers.
Object* nearestAnswering(Object* from, PointerEvents kinds) {
    for (Object* o = from; o != nullptr; o = o->Parent()) {
        if (!answering(*o, kinds).empty()) {
            return o;
        }
    }
    return nullptr;
}

// Calls the event's hook on every behaviour of `object` that answers it. A failing handler is
// logged and the others still run, as with any other hook.
bool deliver(Object* object, const Kind& kind, const PointerEvent& event) {
    if (object == nullptr) {
        return false;
    }
    // A copy: handlers may add, remove or switch off behaviours.
    std::vector<Ref<Behaviour>> receivers = answering(*object, kind.bit);
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* b = ref.get();
        // An earlier receiver may have removed or switched off this one since the list was made.
        if (b == nullptr || !b->IsActiveAndEnabled()) {
            continue;
        }
        try {
            (b->*kind.hook)(event);
        } catch (const std::exception& e) {
            Log::Error(Str(kind.name, " of ", b->TypeName(), " on \"", b->Owner().Name(),
                           "\" failed: ", e.what()));
        } catch (...) {
            Log::Error(Str(kind.name, " of ", b->TypeName(), " on \"", b->Owner().Name(),
                           "\" failed with an unknown error"));
        }
    }
    return !receivers.empty();
}

PointerEvent eventFor(const PointerState& pointer, const Press& press) {
    PointerEvent e;
    e.position = pointer.position;
    e.delta = pointer.delta;
    e.pressPosition = press.active ? press.position : pointer.position;
    e.pressed = press.target.get();
    e.dragging = press.dragging;
    return e;
}

void pressAt(Object* hit, const PointerState& pointer) {
    Press& press = events().press;
    press = Press{};
    press.active = true;
    press.onUi = hit != nullptr;
    press.position = pointer.position;
    press.clickable = true;
    PointerEvent e = eventFor(pointer, press);
    Object* target = nearestAnswering(hit, PointerEvents::Down);
    if (target != nullptr) {
        // The event was built before the target was known, so it is filled in here.
        e.pressed = target;
        deliver(target, kDown, e);
    } else {
        // An object that answers Click but not Down, such as a Button, still becomes the target
        // and can be clicked at release.
        target = nearestAnswering(hit, PointerEvents::Click);
    }
    press.target = target;
    // Looked up separately: a button inside a scrolling list can hold the press while the list is
    // ready to take the drag.
    press.dragTarget = nearestAnswering(hit, PointerEvents::Drag);
}

void releaseAt(Object* hit, const PointerState& pointer) {
    Press& press = events().press;
    PointerEvent e = eventFor(pointer, press);
    Object* target = press.target.get();
    // Up goes to the pressed object even when the pointer has left it.
    deliver(target, kUp, e);
    // Searching again from the object under the pointer lets a press on a button end over its
    // label and still click. Released beside the button, the search finds another object or none,
    // and no click is sent.
    if (target != nullptr && press.clickable &&
        nearestAnswering(hit, PointerEvents::Click) == target) {
        deliver(target, kClick, e);
    }
    if (press.dragging) {
        deliver(press.dragTarget.get(), kDragEnd, e);
    }
    // Cleared after the calls, so that PressedObject still names the target inside the handlers.
    press = Press{};
}

void dragWhileHeld(const PointerState& pointer) {
    Press& press = events().press;
    Object* dragTarget = press.dragTarget.get();
    // The release frame counts too, so that the drag ends where the pointer was let go.
    if (!press.active || !(pointer.held || pointer.wentUp) || dragTarget == nullptr) {
        return;
    }
    if (!press.dragging) {
        Vec2 moved = pointer.position - press.position;
        // At the default threshold of 10, a move of (6, 7) is about 9.2 and waits; (6, 8) is
        // exactly 10 and starts the drag.
        if (std::hypot(moved.x, moved.y) < events().dragThreshold) {
            return;
        }
        press.dragging = true;
        deliver(dragTarget, kDragBegin, eventFor(pointer, press));
        // A target that takes the drag itself keeps the press and can still be clicked at release.
        if (press.target.get() != dragTarget) {
            // A drag taken by another object (a scrolling list under a button) ends the press.
            deliver(press.target.get(), kUp, eventFor(pointer, press));
            press.target = nullptr;
            press.clickable = false;
        }
    }
    // Not an else branch: the frame that begins a drag also sends its movement.
    if (pointer.delta != Vec2{}) {
        deliver(dragTarget, kDragMove, eventFor(pointer, press));
    }
}

void hoverOver(Object* hit, const PointerState& pointer) {
    std::vector<Ref<Object>> chain;
    for (Object* o = hit; o != nullptr; o = o->Parent()) {
        chain.emplace_back(o);
    }
    std::vector<Ref<Object>>& hovered = events().hovered;
    auto contains = [](const std::vector<Ref<Object>>& list, const Ref<Object>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    PointerEvent e = eventFor(pointer, events().press);
    std::vector<Ref<Object>> before = hovered;
    // Stored before the handlers run; the loops below walk local lists, which a handler's call to
    // ResetEvents cannot change.
    hovered = chain;
    // Exits go out before enters. Moving from one child to its sibling tells those two, but not
    // the parent, which is on both chains.
    for (const Ref<Object>& o : before) {
        if (!contains(chain, o)) {
            deliver(o.get(), kExit, e);
        }
    }
    for (const Ref<Object>& o : chain) {
        if (!contains(before, o)) {
            deliver(o.get(), kEnter, e);
        }
    }
}
}  // namespace

void DispatchPointer() {
    const PointerState& pointer = Pointer::Current();
    Events& state = events();
    if (pointer.wentDown || pointer.wentUp || pointer.delta != Vec2{}) {
        state.pointerSeen = true;
    }
    // Layout runs every frame, so that layout groups arrange their children with or without a
    // pointer. Until the pointer has done anything its position is only a default: no hit.
    const std::vector<PlacedGraphic>& placed = UpdateLayout();
    Graphic* graphic = state.pointerSeen ? TopmostGraphicAt(placed, pointer.position) : nullptr;
    Object* hit = graphic ? &graphic->Owner() : nullptr;
    // Read before a release can clear the press, so that the release frame still counts as
    // captured.
    bool heldFromUi = state.press.active && state.press.onUi;

    // The old press must be released first, because pressAt overwrites the record.
    if (pointer.wentDown && pointer.wentUp && pointer.held) {
        // Released and pressed again within one frame.
        releaseAt(hit, pointer);
        pressAt(hit, pointer);
        hoverOver(hit, pointer);
    } else {
        // A press and release within one frame that leaves the pointer up also comes this way,
        // with the press handled first.
        if (pointer.wentDown) {
            pressAt(hit, pointer);
        }
        hoverOver(hit, pointer);
        dragWhileHeld(pointer);
        // Comes after the drag step, so the last DragMove precedes DragEnd. A release with no
        // recorded press, as after ResetEvents, is ignored.
        if (pointer.wentUp && state.press.active) {
            releaseAt(hit, pointer);
        }
    }
    bool pressedOnUi = pointer.wentDown && hit != nullptr;
    if (heldFromUi || pressedOnUi) {
        Pointer::SetCapturedByUI(true);
    }
}

void SetDragThreshold(float screenPixels) {
    // At 0 a drag starts in the frame of the press, even without movement.
    events().dragThreshold = std::max(0.0f, screenPixels);
}

float DragThreshold() {
    return events().dragThreshold;
}

Object* PressedObject() {
    return events().press.target.get();
}

void ResetEvents() {
    // Forgets press and hover without sending Up, DragEnd or Exit, and restores the default drag
    // threshold.
    events() = Events{};
}

}  // namespace engine::Ui
