// What a UI or 3D pointer handler is told about the pointer. Positions are screen pixels with the
// origin at the bottom-left corner, y up. Valid only during the handler call.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Object;

struct PointerEvent {
    Vec2 position;
    Vec2 delta;                 // movement since the previous frame
    Vec2 pressPosition;         // where the pointer went down
    Object* pressed = nullptr;  // the object that received the press, if any
    bool dragging = false;
};

}  // namespace engine
