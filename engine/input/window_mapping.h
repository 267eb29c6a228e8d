// From a window's cursor coordinates to the engine's screen pixels. Windows report the cursor in
// their own units (origin top-left, y down), which on high-density screens are not framebuffer
// pixels; the engine's screen is the framebuffer, origin bottom-left, y up. Pure functions.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct WindowMetrics {
    Vec2 windowSize;       // in the window system's units (what cursor positions are in)
    Vec2 framebufferSize;  // in pixels (what the renderer draws and Screen reports)
};

// The screen pixel under the cursor. A window of no size maps everything to the origin.
Vec2 WindowToScreenPixels(Vec2 cursor, const WindowMetrics& metrics);

}  // namespace engine
