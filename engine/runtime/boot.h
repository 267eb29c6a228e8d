// Starting the engine on a content folder: content root, project settings, stored settings and the
// event log in the data directory, and the first scene. Used by every app entry point.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class EventLog;
}

namespace engine::Runtime {

struct BootOptions {
    std::filesystem::path assetsRoot = "assets";
    std::filesystem::path dataDirectory;  // stored settings and the event log live here
    std::string firstScene;               // empty: the project settings' first scene
    bool useMemoryPrefs = false;          // tests: nothing is written to disk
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
