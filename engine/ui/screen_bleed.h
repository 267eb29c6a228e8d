// ScreenBleed: lets a background reach past its canvas's control column (CanvasFit::SafeColumn)
// to the screen's edges: each flagged edge of the object's rectangle is moved out to that edge of
// the screen, so a top bar's backing fills the notch's strip and the sides of a landscape window
// while its texts stay in the column. Only the object's own rectangle grows (what it draws and
// NodeOf gives); its children are placed in the rectangle its anchors and offsets make, and those
// keep their values. A turned object is left as it is. Owned by its object; main thread.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScreenBleed : public Behaviour {
    ENGINE_COMPONENT(ScreenBleed)
    bool left = true;
    bool right = true;
    bool top = true;
    bool bottom = true;
};

namespace Ui {
// The node with the flagged edges moved to the screen's edges (in the node's own units).
UiNode Bleed(const UiNode& node, const ScreenBleed& bleed);
}  // namespace Ui

}  // namespace engine
