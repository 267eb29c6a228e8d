// What the player's page itself needs of the running game, besides the frames: the page's
// safe-area insets handed in (an exported C function, called by web/shell.js), and word to the page
// when a battle starts or stops running, so that it keeps the screen awake meanwhile. Main
// thread, between frames.
#pragma once

namespace app::WebPage {

// A level is in play, counting down or running, and the game is not suspended (paused, or the
// page hidden).
bool BattleRunning();
// Tells the page if a battle started or stopped running since it last heard. Call after each
// frame and whenever the game is suspended or released.
void TellOfBattle();

}  // namespace app::WebPage
