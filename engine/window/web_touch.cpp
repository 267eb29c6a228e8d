#include "engine/window/web_touch.h"

#include <emscripten.h>

#include "engine/input/pointer.h"
#include "engine/input/window_mapping.h"

namespace {

enum TouchPhase { kTouchDown = 0, kTouchMove = 1, kTouchUp = 2 };

// The EM_JS bodies are JavaScript, kept out of clang-format (it would split "!==").

// Window capture listeners run before the canvas's own (GLFW's), which never see the touch.
// clang-format off
EM_JS(void, listenForTouches, (const char* canvasId), {
    var canvas = document.getElementById(UTF8ToString(canvasId));
    var finger = null;
    function onTouch(event) {
        if (event.target !== canvas) {
            return;
        }
        event.preventDefault();
        event.stopPropagation();
        var rect = canvas.getBoundingClientRect();
        for (var i = 0; i < event.changedTouches.length; i++) {
            var touch = event.changedTouches[i];
            var phase;
            if (event.type === "touchstart") {
                if (finger !== null) {
                    continue;
                }
                finger = touch.identifier;
                phase = 0;
            } else {
                if (touch.identifier !== finger) {
                    continue;
                }
                phase = event.type === "touchmove" ? 1 : 2;
                if (phase === 2) {
                    finger = null;
                }
            }
            _inkhold_web_touch(phase, touch.clientX - rect.left, touch.clientY - rect.top,
                               rect.width, rect.height, canvas.width, canvas.height);
        }
    }
    ["touchstart", "touchmove", "touchend", "touchcancel"].forEach(function(type) {
        window.addEventListener(type, onTouch, {capture: true, passive: false});
    });
});
// clang-format on

}  // namespace

// The touch at (x, y) CSS pixels from the canvas's top-left corner, the canvas being cssWidth x
// cssHeight CSS pixels on the page and width x height pixels in its backing store.
extern "C" EMSCRIPTEN_KEEPALIVE void inkhold_web_touch(int phase, float x, float y, float cssWidth,
                                                       float cssHeight, float width, float height) {
    engine::Vec2 at =
        engine::WindowToScreenPixels({x, y}, {{cssWidth, cssHeight}, {width, height}});
    switch (phase) {
        case kTouchDown:
            engine::Pointer::QueuePress(at);
            break;
        case kTouchMove:
            engine::Pointer::QueueMove(at);
            break;
        default:
            engine::Pointer::QueueRelease(at);
            break;
    }
}

namespace engine::WebTouch {

void Install(const char* canvasId) {
    listenForTouches(canvasId);
}

}  // namespace engine::WebTouch
