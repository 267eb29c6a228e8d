// Plays one level headless from its start to its end, as a player would with the battle bot (or
// without drawing at all): the level placed in its scene, the battle screen opened over it (its
// countdown starts the battle and it refills the ink), until the level is won or lost or the time
// is up. The balance tool, its campaign and the tests all play levels through here. Clock: fixed
// frames of real time (`frame`), fed to the frame loop.
#pragma once

#include <cstdint>

#include "game/core/level_state.h"

namespace balance {

struct LevelResult {
    inkhold::LevelState state = inkhold::LevelState::Waitting;
    int reward = 0;  // diamonds the win pays on the win screen's plain road (0 for a loss)
    double seconds = 0;
    int strokes = 0;
    int soldiers = 0;  // the player's units placed
    int enemies = 0;   // the enemy fighters the level placed (coin boxes not counted)
    int coinBoxes = 0;
};

struct LevelRunOptions {
    bool draw = true;
    uint64_t seed = 1;
    double maxSeconds = 300;
    double frame = 1.0 / 30.0;
    float skill = 1.0f;  // the battle bot's
};

// Expects the tables loaded. Places the level PlayerData.CurLevel in its scene and plays it with
// the player's ink and unit level.
LevelResult PlayLevel(const LevelRunOptions& options);

}  // namespace balance
