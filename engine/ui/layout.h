// The UI's layout pass: computes the rectangle of every object under the enabled root canvases,
// lets layout groups and content size fitters set their children's and their own rectangles, and
// lists the graphics in drawing order: canvases by sorting order (then hierarchy order), and
// within a canvas parents before children, children in order. Run by the pointer dispatch each
// frame and by CollectDrawList; game code may run it to read arranged rectangles at once.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;
class Object;

namespace Ui {

struct PlacedGraphic {
    Graphic* graphic = nullptr;
    UiNode node;
    UiRect screenRect;
    int sortingOrder = 0;
};

// Back to front; valid until the next call or the end of the frame.
const std::vector<PlacedGraphic>& UpdateLayout();
// The same pass over one tree outside the world (a template's copy) whose root holds
// `rootCanvas`, laid out on the screen as it would be were it the only root canvas. Its
// rectangles are arranged as the frame's pass would arrange them; the frame's pass is untouched.
std::vector<PlacedGraphic> LayoutOutsideWorld(Canvas& rootCanvas);
// The topmost raycast-target graphic under a screen point (after a fresh layout pass), or null.
Graphic* GraphicAt(Vec2 screenPosition);
// The same over graphics already placed by UpdateLayout.
Graphic* TopmostGraphicAt(const std::vector<PlacedGraphic>& placed, Vec2 screenPosition);
// The size an object asks for: from its enabled layout group (its children and padding), else
// its graphic's preference, else `currentSize`.
Vec2 PreferredSize(const Object& object, Vec2 currentSize);
// Drops what the pass remembers about objects (part of the run's reset).
void ForgetKnownParts();

}  // namespace Ui
}  // namespace engine
