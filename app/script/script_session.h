// Starting a scripted or recorded run: the engine is booted on the content as the app boots it,
// then, before the first frame, the stored settings are observed (fresh and in memory unless a
// data folder is given), the script host takes the host's place, the script's settings are set or
// cleared and the random seed is set. The first scene is loaded by then but has run no frame: its
// objects read stored settings from their first frame on. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct SessionOptions {
    std::filesystem::path assetsRoot = "assets";
    // Stored settings and the event log live here; empty: fresh settings in memory, no event log,
    // so that a run replays the same anywhere.
    std::filesystem::path dataDirectory;
    std::string firstScene;  // empty: the project settings' first scene
    std::optional<uint64_t> seed;
    // Set (a value) or cleared (nullopt), in this order.
    std::vector<std::pair<std::string, std::optional<int32_t>>> prefs;
    // Unit searches walk the registries instead of the spatial index (same results, slower).
    bool referenceSearch = false;
};

// Empty when the run is ready; else what stopped the boot (a content error, with its file).
std::string StartSession(const SessionOptions& options);

// Log-line replacements that keep machine paths out of snapshots ("<assets>", "<data-dir>").
std::vector<std::pair<std::string, std::string>> SessionPathNames(const SessionOptions& options);

}  // namespace app
