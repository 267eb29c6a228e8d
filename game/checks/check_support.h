// What the content checks share: the tables loaded, building a scene file into objects that stay
// out of the world, and the JSON path of an object in the tree it was built from, so that errors
// name the place.
// Used by --validate only; main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace inkhold {

using SceneRoots = std::vector<std::unique_ptr<engine::Object>>;

// Loads the tables when they are not loaded yet; false when they cannot be, which the table check
// reports.
bool TablesLoadedForCheck();

// The scene's top-level objects as built from `file`; nullopt when it does not load, which the
// scene check reports.
std::optional<SceneRoots> BuildSceneForCheck(const std::filesystem::path& file);

// "/objects/2/children/0" in a scene (its roots given), "/children/0" in a template (none given).
std::string JsonPathOf(const engine::Object& object, const SceneRoots* sceneRoots);

}  // namespace inkhold
