// Puts a UI object's pivot on a point of the screen, whatever the canvas scale: how health bars
// and HUDs are placed over things of the 3D world projected by the main camera.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace inkhold {

// Sets the object's anchored position so that its pivot lands on `screenPoint` (pixels, origin
// bottom-left). The object needs a RectTransform and a parent.
void PlaceAtScreenPoint(engine::Object& uiObject, engine::Vec2 screenPoint);

}  // namespace inkhold
