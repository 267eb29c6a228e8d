// The live fields the UI's components show to the scene tree overlay and scripted snapshots
// (field_readout.h): rectangles with where they are on the screen, colours, texts, sprites and
// fills, and the state of buttons, toggles and sliders. Registered by Ui::Install.
#pragma once

namespace engine::Ui {
void RegisterReadouts();
}  // namespace engine::Ui
