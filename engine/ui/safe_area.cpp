/*
 * Turns edge insets and a screen size into the rectangle and scale that controls are laid out
 * with. SetSafeInsets stores the current insets, already cleaned, in one function-local static.
 * The layout functions take insets as an argument and do not read the stored ones, and both
 * ControlColumn and FitScale start from SafeRect.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>
#include <cmath>

namespace engine::Ui {
namespace {
SafeInsets& insets() {
    static SafeInsets current;
    return current;
}

float sane(float inset) {
    return std::isfinite(inset) && inset > 0 ? inset : 0;
}
}  // namespace

void SetSafeInsets(SafeInsets pixels) {
    insets() = {sane(pixels.left), sane(pixels.top), sane(pixels.right), sane(pixels.bottom)};
}

SafeInsets CurrentSafeInsets() {
    return insets();
}

UiRect SafeRect(Vec2 screen, SafeInsets in) {
    UiRect safe{{sane(in.left), sane(in.bottom)},
                {screen.x - sane(in.right), screen.y - sane(in.top)}};
    // Insets of 70 and 50 on a width of 100 give min 70 and max 50. Both become 60, so the width
    // is 0 and not negative.
    if (safe.min.x > safe.max.x) {
        safe.min.x = safe.max.x = (safe.min.x + safe.max.x) * 0.5f;
    }
    if (safe.min.y > safe.max.y) {
        safe.min.y = safe.max.y = (safe.min.y + safe.max.y) * 0.5f;
    }
    return safe;
}

UiRect ControlColumn(Vec2 screen, SafeInsets in, Vec2 reference) {
    UiRect safe = SafeRect(screen, in);
    if (reference.x <= 0 || reference.y <= 0) {
        return safe;
    }
    // The reference's width at the safe height: a 400 x 800 reference in a safe height of 1000
    // gives 500.
    float widest = safe.Height() * reference.x / reference.y;
    if (safe.Width() <= widest) {
        return safe;
    }
    float middle = safe.Center().x;
    return {{middle - widest * 0.5f, safe.min.y}, {middle + widest * 0.5f, safe.max.y}};
}

float FitScale(Vec2 screen, SafeInsets in, Vec2 reference) {
    UiRect safe = SafeRect(screen, in);
    if (reference.x <= 0 || reference.y <= 0 || safe.Width() <= 0 || safe.Height() <= 0) {
        return 1;
    }
    return std::min(safe.Width() / reference.x, safe.Height() / reference.y);
}

}  // namespace engine::Ui
