// The command line of the inkhold app. Parsing never exits; the caller decides (exit code 2 for a
// usage error).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool validate = false;
    bool help = false;
    // Unit searches walk the registries instead of the spatial index: the same battles, slower;
    // for comparing the two.
    bool referenceSearch = false;
    // Print how long the first screen after the start scene took to show (app/boot_timer.h).
    bool reportBoot = false;
    bool verbose = false;           // info lines on the console too
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<int> autoplay;    // play this many levels with the bot
    std::optional<uint64_t> seed;
    float skill = 1.0f;  // the battle bot's, 0 to 1
    std::string scene;   // start in this scene instead of the first one
    std::filesystem::path assetsRoot;
    std::filesystem::path dataDirectory;
    std::filesystem::path screenshot;  // save the last frame here (needs a display)
    // The window's size in window units, "540x960" by default (a phone held upright).
    std::optional<std::pair<int, int>> windowSize;
    // Opens the window's scene tree overlay from the first frame on the object at this point
    // (window units from the top-left corner, as the mouse's), for a screenshot of it.
    std::optional<std::pair<float, float>> treeOverlayAt;
    std::filesystem::path script;  // run these steps headless
    std::filesystem::path dump;    // snapshots of a scripted or recorded run, one a line
    std::filesystem::path record;  // write the bot's run as a script
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was fine
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
