// Canvas: a tree of UI drawn over the 3D world in screen space. A root canvas (one with no canvas
// above it) scales its reference layout to the screen and covers it; a nested canvas draws with
// its parent's order unless overrideSorting gives it its own. Owned by its object; enabled root
// canvases are tracked for the frame's layout pass. Main thread only; the scale follows the
// screen's size (and the safe insets, when fitted to them) whenever it is read.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// How a root canvas meets the screen.
enum class CanvasFit {
    // Scales by the screen's width, height or a mix of both (matchWidthOrHeight) and covers the
    // whole screen: what may stretch out of reach at unusual window shapes.
    MatchWidthOrHeight,
    // The one layout rule of the game's screens: the whole reference layout fits the screen's safe
    // area both ways, and the canvas's rectangle is the control column (Ui::ControlColumn), so
    // that nothing is clipped, covered by a notch or spread across a landscape window. Parts that
    // should still reach the screen's edges (backgrounds) say so with a ScreenBleed.
    SafeColumn,
};

class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas)
    // The layout the screens are made for (portrait phone).
    Vec2 referenceResolution{1080, 1920};
    // 0 fits the reference width to the screen, 1 the height; values between mix the two on a
    // logarithmic scale, so that doubling the screen in either direction weighs the same.
    float matchWidthOrHeight = 0;
    CanvasFit screenFit = CanvasFit::MatchWidthOrHeight;
    // Higher draws above lower and takes the pointer first.
    int sortingOrder = 0;
    // For a nested canvas: sort by its own order instead of drawing within its parent's.
    bool overrideSorting = false;

    // The topmost canvas on this object's chain (this one when none is above it).
    const Canvas& RootCanvas() const;
    bool IsRootCanvas() const { return &RootCanvas() == this; }
    // Screen pixels per reference unit (the root canvas's, for a nested canvas).
    float ScaleFactor() const;
    // The root canvas's size in reference units: the screen divided by the scale factor.
    Vec2 CanvasSize() const;
    // Where the root canvas's own rectangle lies, in its units (origin at the screen's
    // bottom-left): the whole screen, or the control column when fitted to it.
    UiRect CanvasArea() const;

    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
    // Enabled root canvases on active objects, in hierarchy order (scene order, then children),
    // into `out` (emptied first; a buffer kept between frames allocates nothing once grown).
    static void RootCanvases(std::vector<Canvas*>& out);
    static void ResetRegistry();

    void Enabled() override;
    void Disabled() override;
};

}  // namespace engine
