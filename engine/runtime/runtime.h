// The run as a whole: booting the engine on a content folder, and resetting every piece of run
// state (world, clocks, routines, calls, scenes, caches, stored settings, host, services, input and
// whatever the game registered) so that a test or a new run starts fresh. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine::Runtime {

// Called by ResetAll after the engine's own state is reset, in the order registered. The game
// registers one for each of its singletons. Registrations stay across resets.
void OnReset(std::string name, std::function<void()> reset);

// Resets the whole run. Content registrations (component types, systems) stay.
void ResetAll();

// Reads assets/ProjectSettings.json (layer names, first scene). Throws ContentError when damaged.
struct ProjectSettings {
    std::string firstScene;
};
ProjectSettings LoadProjectSettings(const std::filesystem::path& assetsRoot);

}  // namespace engine::Runtime
