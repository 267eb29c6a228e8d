// Where a press of the platform's pointer goes: to the engine's pointer (Pointer::QueuePress),
// or nowhere when it lands where the gate holds presses (a developer's panel over the game, which
// must not click through). A held press's release is held with it, wherever it happens, so the
// game never sees half a click; a press that went through has its release go through too. Fed by
// the window; main thread.
#pragma once

#include <functional>

#include "engine/core/math.h"

namespace engine {

class PressGate {
public:
    // Answers true for a point (screen pixels) where presses are held; empty: none are.
    void SetHolds(std::function<bool(Vec2)> holds) { holds_ = std::move(holds); }

    void Press(Vec2 at);
    void Release(Vec2 at);

private:
    std::function<bool(Vec2)> holds_;
    bool heldBack_ = false;  // the press now down was kept from the pointer
};

}  // namespace engine
