// Autoplay: plays levels headless through the real screens as a player would. On the main screen
// it buys the upgrades it can afford and presses start; in the battle the battle bot draws; on the
// win screen it goes on (now and then through the reward road after a scripted rewarded
// advertisement), and after a loss it replays. Every press goes through the real pointer path.
// Prints one line per level and a summary. Frame clock: fixed 1/60 s frames.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

namespace inkhold {

struct AutoplayReport {
    int levelsPlayed = 0;
    int wins = 0;
    int losses = 0;
    bool stalled = false;  // a level or a screen that never ended
    bool stopped = false;  // the caller's after-frame step asked to stop early
};

// Called after every frame the bot runs (to show it in a window, say); false stops the bot.
using AfterAutoplayFrame = std::function<bool()>;

// Expects the game booted (first scene loaded, the recording host in place).
// `skill` is the battle bot's (see BattleBotSettings): 1 plays as well as it can.
AutoplayReport RunAutoplay(int levels, uint64_t seed, std::ostream& out,
                           AfterAutoplayFrame afterFrame = {}, float skill = 1.0f);

}  // namespace inkhold
