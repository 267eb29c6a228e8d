// The snapshot's sections for what the game keeps outside the unit registry: the scene load that
// waits (and whether it is held), the pools (line pieces, arrows, hit and death effects: how many
// are out and how many wait free), the arrows in flight, the effects on show, the scheduler's
// delayed calls and routines (what, when due), the music and the sounds playing, and the
// interstitial counter. Read-only: it makes no scene object and changes no pool. Main thread only;
// read between frames.
#pragma once

#include "app/script/json_out.h"

namespace app {

// Adds, in this order: sceneLoad, pools, arrows, effects, delayedCalls, routines, audio,
// interstitialCount.
void AddWorldSections(JsonOut& snapshot);

}  // namespace app
