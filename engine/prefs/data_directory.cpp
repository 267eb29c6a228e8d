/*
 * Picks the data directory from XDG_DATA_HOME, then HOME, then the working directory; it only
 * builds the path and creates nothing.
 */
#include "engine/prefs/data_directory.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

// An empty or relative value counts as unset, so a relative XDG_DATA_HOME falls through to HOME.
std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    if (auto dataHome = absoluteFromEnvironment("XDG_DATA_HOME")) {
        return *dataHome / "inkhold";
    }
    if (auto home = absoluteFromEnvironment("HOME")) {
        return *home / ".local" / "share" / "inkhold";
    }
    return std::filesystem::path(".") / "inkhold-data";
}

}  // namespace engine
