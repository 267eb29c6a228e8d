/*
 * Scales each axis, then flips y: cursor (100, 50) in a 400x300 window with an 800x600 framebuffer
 * gives (200, 500).
 */
#include "engine/input/window_mapping.h"

namespace engine {

Vec2 WindowToScreenPixels(Vec2 cursor, const WindowMetrics& metrics) {
    if (metrics.windowSize.x <= 0 || metrics.windowSize.y <= 0) {
        return {0, 0};
    }
    float scaleX = metrics.framebufferSize.x / metrics.windowSize.x;
    float scaleY = metrics.framebufferSize.y / metrics.windowSize.y;
    return {cursor.x * scaleX, metrics.framebufferSize.y - cursor.y * scaleY};
}

}  // namespace engine
