// What the browser tests reach in the running game, as exported C functions (wrapped by
// web/test/hooks.js as window.inkhold on the test page): state snapshots as JSON, where a UI
// object or a ground point is on the screen, the battle bot switched on and off, the count of
// presses that reached the game, a crowd of units for measuring frames, the layout audit, the
// program's own time per frame, and whether a battle runs. Linked into the test page's program
// only (web_hooks.cpp); the player's program links web_hooks_none.cpp, whose calls do nothing.
// One set per page, made before the boot (the snapshots capture the log from then on); main
// thread, read between frames.
#pragma once

namespace app::WebHooks {

// Starts capturing the log for the snapshots and counting presses. Call before booting.
void Begin();
// Call after the boot, which resets the pointer's watcher: presses are counted from then on.
void AfterBoot();
// Before each frame: the bot queues its pointer events when it plays.
void BeforeFrame();
// After each frame, with the milliseconds the program spent on it (its own work, not the wait for
// the browser's next animation frame).
void AfterFrame(double programMs);

}  // namespace app::WebHooks
