// What each fuzzer feeds its input to: the game's readers of content and stored files, with the
// errors they are allowed to report caught and every other failure left to crash the run. Each
// entry answers the problems it met (reported errors, logged or thrown), so that the test suite,
// which replays the kept crash inputs through the same functions, can check that they are clean.
// Main thread only; no clock (the prefs entry stamps damaged files at a fixed time).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// Boots the engine and the game on `assetsRoot` once (the shipped content); later calls do
// nothing. Each entry also calls it.
void SetUpOnce(const std::filesystem::path& assetsRoot);

// The first byte picks the table (level, unit data, ink, ink cost), the rest is its text; the
// other three tables stay the shipped ones. Loads all four into a fresh Config and runs the
// table checks and the lookups the game makes.
std::vector<std::string> FeedTables(std::string_view input);
// The input as a template and as a scene, each built and instantiated into a fresh world.
std::vector<std::string> FeedTemplate(std::string_view input);
// The input as the stored-settings file: loaded, saved back and loaded again, which must give
// the same values.
std::vector<std::string> FeedPrefsFile(std::string_view input);
// The input as a script: parsed, written back and parsed again, which must give the same text.
std::vector<std::string> FeedScript(std::string_view input);

}  // namespace fuzzing
