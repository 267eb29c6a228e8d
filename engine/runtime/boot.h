// Starting the engine on a content folder: content root, project settings, stored settings and the
// event log in the data directory, and the first scene. Used by every app entry point.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class EventLog;
class PrefsStore;
}  // namespace engine

namespace engine::Runtime {

struct BootOptions {
    std::filesystem::path assetsRoot = "assets";
    std::filesystem::path dataDirectory;  // stored settings and the event log live here
    std::string firstScene;               // empty: the project settings' first scene
    bool useMemoryPrefs = false;          // tests: nothing is written to disk
    // In place of the data directory's files (the browser: its storage, the console). Unset: a
    // file store at <dataDirectory>/prefs.json, the event log at <dataDirectory>/events.jsonl.
    std::function<std::unique_ptr<PrefsStore>()> makePrefsStore;
    std::filesystem::path eventLogFile;
    // Every debug-log line also goes to the event log ({"service":"log","kind":<level>,...}).
    bool debugLogToEventLog = true;
};

struct BootReport {
    bool ok = false;
    std::string error;  // what stopped the boot, with the file
    std::string scene;  // the scene that was loaded
    std::filesystem::path prefsFile;
    std::filesystem::path eventLogFile;
    std::shared_ptr<EventLog> eventLog;  // what the services and the host write to; null in memory
};

// Resets the run, then boots. Content problems are reported, not thrown.
BootReport Boot(const BootOptions& options);

}  // namespace engine::Runtime
