// Content by resource path: the path of a file under assets/Resources/, without its extension
// ("Levels/Level1", "Configs/Ink"). Templates and texts are cached after the first load. A path
// that would leave assets/Resources/ is refused. Failures are logged with the file and what is
// wrong, and give null; nothing is thrown. Main thread only.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine::Resources {

// The content folder (holds Scenes/, Resources/ and ProjectSettings.json).
void SetAssetsRoot(std::filesystem::path root);
const std::filesystem::path& AssetsRoot();

// Why a resource path may not be used, or nullopt when it may: a path that is empty, absolute,
// climbs out of Resources/ ("../x", "a/../../x"), or holds a backslash or a control character
// (a NUL would cut the name short at the system's door) is refused.
std::optional<std::string> PathProblem(std::string_view resourcePath);

// The file for a resource path, trying each extension in turn; nullopt when none exists. A path
// with a PathProblem is refused with a logged error.
std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                             std::initializer_list<std::string_view> extensions);

// A template object tree (never live: copy it with Instantiate); a root without a "name" is named
// after the file. Null when missing or damaged.
const Object* LoadTemplate(std::string_view resourcePath);
// Reads and builds a template into the cache ahead of its first LoadTemplate, while the game has
// time to spare (a scene waiting before the next one). Silent: a template that is missing or
// damaged is left uncached, so that the LoadTemplate that needs it reports it as it always does.
// True when the template is in the cache.
bool PrefetchTemplate(std::string_view resourcePath);
// A text asset (.json or .txt). Nullopt when missing.
std::optional<std::string> LoadText(std::string_view resourcePath);

// Every file under Resources/ whose name ends with one of the suffixes (".anim.json"), sorted, as
// full paths. Used by the content checks of each kind of asset.
std::vector<std::filesystem::path> ListFiles(std::initializer_list<std::string_view> suffixes);

// Reads a whole file; nullopt with a logged error when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// Forgets every cached resource (templates copied from them stay valid).
void ClearCache();
void Reset();

}  // namespace engine::Resources
