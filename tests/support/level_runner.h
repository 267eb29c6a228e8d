// Plays one level headless from its start to its end, as a player would with the battle bot (or
// without drawing at all): the level placed in its scene, the battle screen opened over it (its
// countdown starts the battle and it refills the ink), until the level is won or lost.
#pragma once

#include <cstdint>

#include "game/core/level_state.h"

namespace testing_support {

struct LevelResult {
    inkhold::LevelState state = inkhold::LevelState::Waitting;
    int reward = 0;  // diamonds the win pays (0 for a loss)
    double seconds = 0;
    int strokes = 0;
};

struct LevelRunOptions {
    bool draw = true;
    uint64_t seed = 1;
    double maxSeconds = 300;
    double frame = 1.0 / 30.0;
    float skill = 1.0f;  // the battle bot's
};

// Expects the tables loaded. Places the level PlayerData.CurLevel in its scene and plays it.
LevelResult PlayLevel(const LevelRunOptions& options);

// Spends diamonds on unit and ink upgrades, the cheaper first, while any is affordable.
void BuyUpgrades();

}  // namespace testing_support
