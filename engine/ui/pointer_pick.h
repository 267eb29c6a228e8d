// What the scene tree overlay looks at: the object under a point of the screen. The UI comes
// first, as it does for the pointer: the topmost raycast-target graphic under the point in any
// root canvas (canvases by sorting order, inactive objects and disabled graphics never placed).
// Only where no graphic is there, the world: the nearest enabled collider that a ray from the
// main camera through the point meets, within the camera's far plane and culling mask (the ray
// the pointer's 3D events use). Reads only; main thread, after a frame's layout.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Object;

enum class PickedFrom { Nothing, Ui, World };

struct PointerPick {
    Object* object = nullptr;  // valid until the end of the frame
    PickedFrom from = PickedFrom::Nothing;
};

// `screenPixels`: origin bottom-left, y up, as the pointer's.
PointerPick PickObjectAt(Vec2 screenPixels);

}  // namespace engine
