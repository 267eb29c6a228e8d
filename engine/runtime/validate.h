// Checks content without playing it: every scene under Scenes/ and every template under
// Resources/ is loaded, and every authoring error is collected with its file and place. Templates
// are the JSON files outside Resources/Configs/ (tables) with a single extension; other kinds of
// JSON asset carry a second one ("Knight.anim.json") and their modules add checks for them, as the
// game does for its tables. Used by `inkhold --validate`.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::Runtime {

// An extra check returns the errors it found, each naming its file.
using ContentCheck = std::function<std::vector<std::string>()>;
void AddContentCheck(std::string name, ContentCheck check);

struct ValidationReport {
    int scenes = 0;
    int templates = 0;
    std::vector<std::string> errors;
};

// Expects the engine booted (or at least the project settings loaded) on `assetsRoot`.
ValidationReport ValidateContent(const std::filesystem::path& assetsRoot);

}  // namespace engine::Runtime
