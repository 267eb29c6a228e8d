/*
 * Builds the desktop host's settings from an optional JSON file, starting from the defaults and
 * overwriting them one member at a time. A problem with the file as a whole returns the untouched
 * defaults, while a bad member costs only its own setting. Each reader checks the value's kind
 * before converting it and writes through its reference only after the checks pass, so a rejected
 * value leaves the default in place.
 */
#include "engine/host/desktop_host_settings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace engine {
namespace {

// Logs one unusable entry of the file; the setting it was meant for keeps its default.
void reportEntry(const std::filesystem::path& file, std::string_view key, std::string_view what) {
    Log::Error(Str("desktop host settings ", file.string(), ": /", key, ": ", what,
                   "; the default stays"));
}

void readFlag(const std::filesystem::path& file, std::string_view key, json::View value,
              bool& flag) {
    // Nothing is coerced: the number 1 or the string "true" is reported, not read as true.
    if (!value.IsBool()) {
        reportEntry(file, key,
                    Str("expected true or false, found ", json::DescribeKind(value.GetKind())));
        return;
    }
    flag = value.AsBool();
}

void readSeconds(const std::filesystem::path& file, std::string_view key, json::View value,
                 double& seconds) {
    // Written as !(x >= 0) so that NaN, which fails every comparison, is rejected along with
    // negatives. Infinity passes that test and needs isfinite; with either value the overlay's
    // remaining time would never reach zero. Zero is accepted and ends the advertisement as
    // watched on its first frame tick.
    if (!value.IsNumber() || !(value.AsDouble() >= 0) || !std::isfinite(value.AsDouble())) {
        const std::string found =
            value.IsNumber() ? value.Dump() : json::DescribeKind(value.GetKind());
        reportEntry(file, key, Str("expected seconds of at least 0, found ", found));
        return;
    }
    seconds = value.AsDouble();
}

void readObjectName(const std::filesystem::path& file, std::string_view key, json::View value,
                    std::string& name) {
    if (!value.IsString() || value.AsString().empty()) {
        const std::string found =
            value.IsString() ? "an empty name" : json::DescribeKind(value.GetKind());
        reportEntry(file, key, Str("expected the name of a scene object, found ", found));
        return;
    }
    name = value.AsString();
}

}  // namespace

DesktopHostSettings LoadDesktopHostSettings(const std::filesystem::path& file) {
    DesktopHostSettings settings;
    std::error_code error;
    // A missing file is normal and returns the defaults without logging. If the check itself
    // fails, error stays set and the test after the read reports it, even if the file could be
    // opened.
    if (!std::filesystem::exists(file, error) && !error) {
        return settings;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    // An empty file gets past this: inserting no characters sets failbit on text, not on in, so
    // the parser receives an empty string.
    if (!in || error) {
        Log::Error(Str("desktop host settings ", file.string(),
                       ": cannot be read; every setting keeps its default"));
        return settings;
    }
    json::Document document;
    try {
        document = json::Document::Parse(text.str(), file.string());
    } catch (const EngineError& parseError) {
        // The path was handed to the parser as the source name; this message adds none of its own.
        Log::Error(
            Str("desktop host settings ", parseError.what(), "; every setting keeps its default"));
        return settings;
    }
    const json::View root = document.Root();
    if (!root.IsObject()) {
        Log::Error(Str("desktop host settings ", file.string(), ": expected an object, found ",
                       json::DescribeKind(root.GetKind()), "; every setting keeps its default"));
        return settings;
    }
    root.ForEachMember([&](std::string_view key, json::View value) {
        if (key == "HasInterstitialVideo") {
            readFlag(file, key, value, settings.hasInterstitialVideo);
        } else if (key == "IsNetworkActive") {
            readFlag(file, key, value, settings.isNetworkActive);
        } else if (key == "IsInterstitialFailed") {
            readFlag(file, key, value, settings.isInterstitialFailed);
        } else if (key == "InterstitialSeconds") {
            readSeconds(file, key, value, settings.interstitialSeconds);
        } else if (key == "RewardSeconds") {
            readSeconds(file, key, value, settings.rewardSeconds);
        } else if (key == "AnswerObject") {
            readObjectName(file, key, value, settings.answerObject);
        } else {
            // Keys match exactly, including case, so "rewardSeconds" ends up here and
            // RewardSeconds keeps its value.
            Log::Error(Str("desktop host settings ", file.string(), ": /", key,
                           ": unknown setting, ignored"));
        }
    });
    return settings;
}

}  // namespace engine
