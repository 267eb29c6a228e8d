// The retained 2D UI as a module of the engine: canvases, rectangles, graphics, controls, layout
// groups and the pointer's dispatch to them. Install registers the component types (template
// fields named as the members, without the trailing "_" of private ones), the pointer dispatch
// system, the reset hook and the check of "*.sprite.json" content. Idempotent; main thread.
#pragma once

namespace engine::Ui {
void Install();
}  // namespace engine::Ui
