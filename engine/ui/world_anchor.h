// Placing UI over the 3D world. PlaceAtScreenPoint puts a UI object's pivot on a point of the
// screen, whatever the canvas scale. WorldAnchor keeps a UI object (a health bar) over a world
// object: it is placed from the object's position through the main camera at once and again every
// frame it is shown (late in the frame, after the world and the camera have moved), so it follows
// the camera, a resized window, a turned phone and the canvas scale alike. Main thread, frame
// clock; the anchor belongs to the UI object and only refers to its target.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// Sets the object's anchored position so that its pivot lands on `screenPoint` (pixels, origin
// bottom-left). The object needs a RectTransform and a parent.
void PlaceAtScreenPoint(Object& uiObject, Vec2 screenPoint);

class WorldAnchor : public Behaviour {
    ENGINE_COMPONENT(WorldAnchor)
    // Whose position the object sits over; a gone target leaves the object where it was.
    Ref<Object> Target;
    // Canvas units (scaled with the canvas) from the projected point to the object's pivot.
    Vec2 CanvasOffset;

    // Puts the object over its target now. False when there is no target or no main camera.
    bool PlaceNow();
    void LateFrameTick() override { PlaceNow(); }
};

// The object's anchor (added when it has none), aimed at `target` and placed at once.
WorldAnchor& AnchorOverWorldObject(Object& uiObject, Object& target, Vec2 canvasOffset = {});

}  // namespace engine
