// Canvas: a tree of UI drawn over the 3D world in screen space. A root canvas (one with no canvas
// above it) scales its reference layout to the screen and covers it; a nested canvas draws with
// its parent's order unless overrideSorting gives it its own. Owned by its object; enabled root
// canvases are tracked for the frame's layout pass. Main thread only; the scale follows the
// screen's size whenever it is read.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas)
    // The layout the screens are made for (portrait phone).
    Vec2 referenceResolution{1080, 1920};
    // 0 fits the reference width to the screen, 1 the height; values between mix the two on a
    // logarithmic scale, so that doubling the screen in either direction weighs the same.
    float matchWidthOrHeight = 0;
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

    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
    // Enabled root canvases on active objects, in hierarchy order (scene order, then children),
    // into `out` (emptied first; a buffer kept between frames allocates nothing once grown).
    static void RootCanvases(std::vector<Canvas*>& out);
    static void ResetRegistry();

    void Enabled() override;
    void Disabled() override;
};

}  // namespace engine
