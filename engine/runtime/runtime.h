// The run as a whole: booting the engine on a content folder, and resetting every piece of run
// state (world, clocks, routines, calls, scenes, caches, stored settings, host, services, input and
// whatever the game registered) so that a test or a new run starts fresh. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/json/json.h"

namespace engine::Runtime {

// Called by ResetAll after the engine's own state is reset, in the order registered. The game
// registers one for each of its singletons. Registrations stay across resets.
void OnReset(std::string name, std::function<void()> reset);

// Resets the whole run. Content registrations (component types, systems) stay.
void ResetAll();

// Reads assets/ProjectSettings.json: "layers" and "firstScene" here, every other top-level key by
// the module that registered a reader for it (physics reads "physics"). An unknown key or a bad
// value throws ContentError naming the file and the JSON path.
struct ProjectSettings {
    std::string firstScene;
};
ProjectSettings LoadProjectSettings(const std::filesystem::path& assetsRoot);
using SettingsReader = std::function<void(json::View value, const std::string& file)>;
void OnProjectSetting(std::string key, SettingsReader reader);

}  // namespace engine::Runtime
