// What the desktop host simulates: the answers of its flags, how long its advertisements run and
// which scene object hears their end. Plain values, read once from an optional JSON file in the
// data directory; no clock (the seconds are real time, counted by the overlay).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct DesktopHostSettings {
    // The answers of CallFlag for the host methods of the same names.
    bool hasInterstitialVideo = true;
    bool isNetworkActive = true;
    bool isInterstitialFailed = false;
    // Seconds of real time an advertisement shows before it closes itself (at least 0).
    double interstitialSeconds = 3;
    double rewardSeconds = 5;
    // The scene object that receives "OnInterstitialFinish" and "OnRewardVideoFinish".
    std::string answerObject = "AdsManager";

    bool operator==(const DesktopHostSettings&) const = default;
};

// The settings file's name inside the data directory.
inline constexpr std::string_view kDesktopHostSettingsFile = "desktop-host.json";

// Reads {"HasInterstitialVideo": true, "IsNetworkActive": true, "IsInterstitialFailed": false,
// "InterstitialSeconds": 3, "RewardSeconds": 5, "AnswerObject": "AdsManager"}, every key optional.
// A missing file gives the defaults without a word. A file that cannot be read or parsed, an
// unknown key or a value of the wrong kind is logged as an error naming the file (and the key);
// whatever could not be read keeps its default.
DesktopHostSettings LoadDesktopHostSettings(const std::filesystem::path& file);

}  // namespace engine
