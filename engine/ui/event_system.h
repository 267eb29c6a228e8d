// The UI's event system: once a frame, at the UiPointer stage (before the 3D world), the
// pointer goes to the topmost raycast-target graphic under it. The events, each delivered to the
// behaviours that answer it (pointer_handler.h) on one object:
//   Down    the nearest object from the hit graphic up that answers Down (else the one that
//           answers Click) becomes the pressed object
//   Up      to the pressed object, wherever the pointer is released
//   Click   to the pressed object, when released over a graphic whose nearest Click answerer is it
//   Enter / Exit  to each object that the pointer's chain (the hit graphic and its ancestors)
//           gains or loses, deepest first
//   DragBegin / DragMove / DragEnd  to the nearest object from the pressed graphic up that
//           answers a drag event, once the pointer has moved the drag threshold from the press;
//           when that is not the pressed object, the press ends there (Up, and no click)
// Within a frame: press, enter/leave, drag, release. A press on a UI graphic marks the pointer as
// captured by the UI (Pointer::SetCapturedByUI) until and including the frame it is released.
// Hovering follows the pointer's last position, as a mouse does. Main thread only.
#pragma once

namespace engine {
class Object;
}

namespace engine::Ui {

// The frame's UiPointer stage.
void DispatchPointer();
// How far, in screen pixels, the pointer moves from the press before a drag begins (10).
void SetDragThreshold(float screenPixels);
float DragThreshold();
// The object that received the current press, or null.
Object* PressedObject();
void ResetEvents();

}  // namespace engine::Ui
