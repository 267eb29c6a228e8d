// The pointer in the 3D world: presses, releases and clicks on objects with colliders, found by a
// ray from the main camera through the pointer (layers in the camera's culling mask, up to its far
// plane). PointerDown goes to the enabled behaviours of the object pressed, PointerUp to the same
// object at the release, and PointerClick as well when the release is over that same object.
// Runs at the WorldPointer stage, after the UI's; a press or release that the UI captured does not
// reach the world (a release still ends a 3D press, with PointerUp but no click). Main thread,
// frame clock.
#pragma once

namespace engine::PointerDispatch3D {

// The frame's WorldPointer stage.
void Run();
// Forgets the pressed object.
void Reset();

}  // namespace engine::PointerDispatch3D
