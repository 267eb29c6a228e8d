/*
 * The gate is asked only at the press; heldBack_ carries its answer to the release, which also
 * clears it.
 */
#include "engine/input/press_gate.h"

#include <utility>

#include "engine/input/pointer.h"

namespace engine {

void PressGate::Press(Vec2 at) {
    heldBack_ = holds_ && holds_(at);
    if (!heldBack_) {
        Pointer::QueuePress(at);
    }
}

void PressGate::Release(Vec2 at) {
    if (!std::exchange(heldBack_, false)) {
        Pointer::QueueRelease(at);
    }
}

}  // namespace engine
