/*
 * Holds two registries, reset hooks and project-setting readers, and the two operations that use
 * them. ResetAll returns the engine's own state to a fresh run and then calls the hooks;
 * LoadProjectSettings handles the core keys itself and passes each other key to its reader.
 * Registrations survive a reset, so modules need not register again for each run.
 */
#include "engine/runtime/runtime.h"

#include "engine/core/log.h"
#include "engine/time/suspension.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/host/services.h"
#include "engine/input/pointer.h"
#include "engine/json/json.h"
#include "engine/prefs/prefs.h"
#include "engine/routine/calls_by_name.h"
#include "engine/routine/routine.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"

namespace engine::Runtime {
namespace {
struct ResetHook {
    std::string name;
    std::function<void()> reset;
};
// A vector, because hooks run in the order they were first registered. As a function-local static
// it is created on first use, whatever the order of static initialisation.
std::vector<ResetHook>& hooks() {
    static std::vector<ResetHook> list;
    return list;
}
// The transparent comparator lets a key be looked up as a string_view without building a string.
std::map<std::string, SettingsReader, std::less<>>& settingsReaders() {
    static std::map<std::string, SettingsReader, std::less<>> readers;
    return readers;
}
}  // namespace

void OnReset(std::string name, std::function<void()> reset) {
    auto& list = hooks();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const ResetHook& h) { return h.name == name; });
    if (it != list.end()) {
        // Replacing in place keeps the order: with "ui" and "physics" registered, a second "ui"
        // still runs first.
        it->reset = std::move(reset);
    } else {
        list.push_back({std::move(name), std::move(reset)});
    }
}

void ResetAll() {
    // Routines first: their frames may hold references into the world.
    Routines::Reset();
    DelayedCalls::Reset();
    Messages::Reset();
    World::Reset();
    Scenes::Reset();
    Resources::Reset();
    Time::Reset();
    Suspension::Reset();
    Pointer::Reset();
    Screen::Reset();
    Layers::Reset();
    Random::Reset();
    // The run's event log goes with the run.
    Log::SetLineReceiver({});
    Prefs::Reset();
    Host::Reset();
    // The host's answers reach the game as messages by object name, delivered on the frame.
    Host::SetMessagePoster([](std::string objectName, std::string method, std::string text) {
        Messages::Send(std::move(objectName), std::move(method), std::move(text));
    });
    Services::Reset();
    // Hooks come last, so they see the core already reset. A hook must not register a new name
    // here, as growing the vector would invalidate this loop.
    for (const ResetHook& hook : hooks()) {
        hook.reset();
    }
}

ProjectSettings LoadProjectSettings(const std::filesystem::path& assetsRoot) {
    std::filesystem::path file = assetsRoot / "ProjectSettings.json";
    std::optional<std::string> text = Resources::ReadFile(file);
    if (!text) {
        throw ContentError(file.string(), "", "cannot be read");
    }
    json::Document doc = json::Document::Parse(*text, file.string());
    json::View root = doc.Root();
    if (!root.IsObject()) {
        throw ContentError(file.string(), "", "expected an object");
    }
    ProjectSettings settings;
    if (std::optional<json::View> layers = root.Find("layers")) {
        // Checked before any name is read: 32 entries pass, 33 are refused.
        if (!layers->IsArray() || layers->Size() > static_cast<size_t>(Layers::kCount)) {
            throw ContentError(file.string(), "/layers", "expected a list of up to 32 names");
        }
        std::vector<std::string> names;
        for (size_t i = 0; i < layers->Size(); ++i) {
            if (!(*layers)[i].IsString()) {
                // The path names the entry by its index from zero, so a number in third place is
                // reported at "/layers/2".
                throw ContentError(file.string(), "/layers/" + std::to_string(i),
                                   "expected a layer name (or \"\" for an unused layer)");
            }
            names.push_back((*layers)[i].AsString());
        }
        // Reached only when the whole list is valid, so a bad entry leaves the layers as they
        // were.
        Layers::Define(names);
    }
    // The key is optional; when absent, the name stays empty and Boot decides whether that is an
    // error.
    if (std::optional<json::View> first = root.Find("firstScene")) {
        if (!first->IsString()) {
            throw ContentError(file.string(), "/firstScene", "expected a scene name");
        }
        settings.firstScene = first->AsString();
    }
    // A misspelt key is an error, not silently ignored. Readers take effect as they are reached,
    // so a failure here does not undo the layers or the settings already applied.
    root.ForEachMember([&](std::string_view key, json::View value) {
        if (key == "layers" || key == "firstScene") {
            return;
        }
        auto reader = settingsReaders().find(key);
        if (reader == settingsReaders().end()) {
            throw ContentError(file.string(), "/" + std::string(key), "unknown setting");
        }
        reader->second(value, file.string());
    });
    return settings;
}

// The last reader registered for a key wins. One registered for "layers" or "firstScene" would not
// be called, since the loader skips those keys.
void OnProjectSetting(std::string key, SettingsReader reader) {
    settingsReaders()[std::move(key)] = std::move(reader);
}

}  // namespace engine::Runtime
