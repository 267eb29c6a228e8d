// The screen's safe area and the one layout rule of the UI. The platform (the web page, a test)
// gives the insets that a notch, rounded corners or a home indicator take from each edge of the
// screen; controls and counters stay inside what is left, backgrounds still fill the screen. The
// control column is that safe area, narrowed to the reference layout's shape when it is wider (a
// landscape window shows a centred portrait column). Screen pixels, origin bottom-left; main
// thread; the insets are part of the run and go back to none at its reset.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

struct SafeInsets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    constexpr bool operator==(const SafeInsets&) const = default;
};

namespace Ui {

// Negative, infinite or not-a-number insets count as 0; insets that together exceed the screen
// leave a safe area of no size at their meeting point.
void SetSafeInsets(SafeInsets pixels);
SafeInsets CurrentSafeInsets();

// The screen less the insets.
UiRect SafeRect(Vec2 screen, SafeInsets insets);
// The safe rectangle, narrowed about its centre to the aspect of `reference` when it is wider.
UiRect ControlColumn(Vec2 screen, SafeInsets insets, Vec2 reference);
// Screen pixels per reference unit such that the whole reference layout fits the safe rectangle,
// in width and in height. 1 when either has no size.
float FitScale(Vec2 screen, SafeInsets insets, Vec2 reference);

}  // namespace Ui
}  // namespace engine
