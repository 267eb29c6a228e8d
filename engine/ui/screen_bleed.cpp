/*
 * Moves the flagged edges of a node's rectangle in canvas units, where the screen runs from 0 to
 * its pixel size over the scale factor, then converts the result back to the node's own units. The
 * input node is not changed.
 */
#include "engine/ui/screen_bleed.h"

#include <algorithm>

#include "engine/input/pointer.h"

namespace engine::Ui {

UiNode Bleed(const UiNode& node, const ScreenBleed& bleed) {
    if (!node.toCanvas.IsUpright() || node.scaleFactor <= 0) {
        return node;
    }
    // Canvas units have their origin at the screen's bottom-left corner.
    Vec2 screen{static_cast<float>(Screen::Width()) / node.scaleFactor,
                static_cast<float>(Screen::Height()) / node.scaleFactor};
    UiRect onCanvas = node.CanvasRect();
    // Taking the smaller or larger value lets an edge move outwards only; one already past the
    // screen's edge stays put.
    if (bleed.left) {
        onCanvas.min.x = std::min(onCanvas.min.x, 0.0f);
    }
    if (bleed.bottom) {
        onCanvas.min.y = std::min(onCanvas.min.y, 0.0f);
    }
    if (bleed.right) {
        onCanvas.max.x = std::max(onCanvas.max.x, screen.x);
    }
    if (bleed.top) {
        onCanvas.max.y = std::max(onCanvas.max.y, screen.y);
    }
    Vec2 a = node.toCanvas.Unapply(onCanvas.min);
    Vec2 b = node.toCanvas.Unapply(onCanvas.max);
    UiNode out = node;
    // The corners are ordered again in case the inverse transform swaps them.
    out.rect = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    return out;
}

}  // namespace engine::Ui
