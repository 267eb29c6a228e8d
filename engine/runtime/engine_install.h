// The engine's installer, above every module: it registers each module's component types and
// wires what the modules expose into the run: a system into each stage of the frame but Draw
// (the app attaches its renderer there), the run reset hooks, the project-setting readers and
// the content checks. The game's counterpart is game/game_install.h. Main thread.
#pragma once

namespace engine::Runtime {

// Idempotent: a second call registers the same things again under the same names, and every
// stage gets its system back. Boot and the test fixture call it.
void InstallEngineModules();

}  // namespace engine::Runtime
