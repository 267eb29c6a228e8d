/*
 * Turns the pointer state of a frame into hook calls on the object that a camera ray hits. Run
 * stores the pressed object and position in gPress when the pointer goes down, and reads and
 * clears them when it goes up. Every event sent carries that stored press, so gPress has to be
 * filled before the first send and cleared after the last.
 */
#include "engine/physics/pointer_dispatch.h"

#include <optional>

#include "engine/core/handle.h"
#include "engine/input/pointer.h"
#include "engine/input/pointer_event.h"
#include "engine/physics/object_hooks.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace engine::PointerDispatch3D {
namespace {

struct PressState {
    Ref<Object> pressed;
    Vec2 pressPosition;
};
PressState gPress;

Object* objectUnderPointer(Vec2 position) {
    if (Pointer::CapturedByUI()) {
        return nullptr;
    }
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return nullptr;
    }
    std::optional<RaycastHit> hit = Physics::Raycast(camera->ScreenPointToRay(position),
                                                     camera->farClipPlane, camera->cullingMask);
    return hit ? hit->object : nullptr;
}

void send(Object& target, const char* hookName, void (Behaviour::*hook)(const PointerEvent&)) {
    const PointerState& state = Pointer::Current();
    PointerEvent event{state.position, state.delta, gPress.pressPosition, gPress.pressed.get(),
                       false};
    CallOnBehaviours(target, hookName, hook, event);
}

}  // namespace

void Run() {
    const PointerState& state = Pointer::Current();
    // The press is handled before the release, so when both fall in one frame the object still
    // gets down, up and click in that order.
    if (state.wentDown) {
        gPress.pressPosition = state.position;
        gPress.pressed = objectUnderPointer(state.position);
        if (Object* pressed = gPress.pressed.get()) {
            send(*pressed, "PointerDown", &Behaviour::PointerDown);
        }
    }
    if (state.wentUp) {
        // Read from the handle again, since the object may have been destroyed since the press,
        // even by a PointerDown handler in this call.
        Object* pressed = gPress.pressed.get();
        if (pressed == nullptr) {
            gPress = {};
            return;
        }
        // Decided before PointerUp is sent: its handlers may move or destroy objects and so change
        // what the ray hits.
        bool overSameObject = objectUnderPointer(state.position) == pressed;
        send(*pressed, "PointerUp", &Behaviour::PointerUp);
        // The handlers may have destroyed it: the handle says.
        if (overSameObject && gPress.pressed.alive()) {
            send(*pressed, "PointerClick", &Behaviour::PointerClick);
        }
        gPress = {};
    }
}

void Reset() {
    gPress = {};
}

}  // namespace engine::PointerDispatch3D
