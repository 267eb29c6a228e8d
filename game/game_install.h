// Makes the game known to the engine: its component types (for templates and scenes), the resets
// of its singletons (for a fresh run) and the checks of its tables (for --validate). Idempotent;
// called by the apps and the test fixture after the engine's own modules.
#pragma once

namespace inkhold {

void InstallGame();

}  // namespace inkhold
