// The retained 2D UI as a module of the engine: canvases, rectangles, graphics, controls, layout
// groups and the pointer's dispatch to them. What the engine installer wires from here: the
// component types, the pointer's dispatch (Ui::DispatchPointer, event_system.h) at the UiPointer
// stage, the run reset and the check of "*.sprite.json" content (Sprites::CheckAll). Main thread.
#pragma once

namespace engine::Ui {
// Registers the component types (template fields named as the members, without the trailing "_"
// of private ones) and their live fields (ui_readouts.h). Idempotent.
void Install();
// Forgets the pointer's state, the known parts, the canvases and the cached sprites and fonts.
void Reset();
}  // namespace engine::Ui
