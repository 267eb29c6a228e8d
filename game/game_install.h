// Makes the game known to the engine: its component types (for templates and scenes), the resets
// of its singletons (for a fresh run) and the checks of its tables (for --validate). Idempotent;
// called by the apps and the test fixture after the engine's own modules.
#pragma once

namespace inkhold {

void InstallGame();

// The game's own switches for a run, set by the apps before they play.
struct GameSwitches {
    // Units search by walking every opposing unit instead of the spatial index: the same battles,
    // slower; for comparing runs.
    bool referenceSearch = false;
};
void ApplyGameSwitches(const GameSwitches& switches);

}  // namespace inkhold
