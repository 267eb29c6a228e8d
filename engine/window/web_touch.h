// Touches on the page's canvas as the engine's pointer, so that one finger draws as the mouse does
// on the desktop. The first finger down is the pointer until it lifts; other fingers are ignored.
// Touches are taken before emscripten's GLFW sees them (it would press at the mouse's old place)
// and their default is prevented (no scrolling, zooming or emulated mouse events): a touch reaches
// the game once. The mouse still comes through the window (GLFW). Main thread; the browser
// delivers the touches between frames.
#pragma once

namespace engine::WebTouch {

// Listens for touches on the canvas element with that id. Once per page.
void Install(const char* canvasId);

}  // namespace engine::WebTouch
