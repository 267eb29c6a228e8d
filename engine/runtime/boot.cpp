/*
 * Brings the engine from any state to a loaded first scene, in an order where each step relies on
 * the one before: modules are installed, the run is reset, settings are read, stores and logs are
 * attached, and the scene is loaded last. An early return leaves ok false and error filled.
 */
#include "engine/runtime/boot.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/host/event_log.h"
#include "engine/host/host_bridge.h"
#include "engine/host/services.h"
#include "engine/prefs/file_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine_install.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace engine::Runtime {

BootReport Boot(const BootOptions& options) {
    BootReport report;
    // Comes before the reset, which calls the hooks registered here, and before the settings,
    // whose extra keys need the registered readers.
    InstallEngineModules();
    // Has to precede everything below: it resets the layers, preferences, services, host and log
    // receiver that the rest of the boot sets up.
    ResetAll();
    Resources::SetAssetsRoot(options.assetsRoot);
    ProjectSettings settings;
    try {
        settings = LoadProjectSettings(options.assetsRoot);
    } catch (const EngineError& e) {
        report.error = e.what();
        return report;
    }
    // With memory preferences this block is skipped, so the report's event log stays null and the
    // log receiver is cleared further down.
    if (!options.useMemoryPrefs) {
        if (options.makePrefsStore) {
            Prefs::UseStore(options.makePrefsStore());
        } else {
            report.prefsFile = options.dataDirectory / "prefs.json";
            Prefs::UseStore(std::make_unique<FilePrefsStore>(report.prefsFile));
        }
        report.eventLogFile = options.eventLogFile.empty() ? options.dataDirectory / "events.jsonl"
                                                           : options.eventLogFile;
        report.eventLog = std::make_shared<EventLog>(report.eventLogFile);
        Services::SetEventLog(report.eventLog);
        // The store has said so on the console; the event log keeps it beside the run's events.
        if (std::string reason = Prefs::Store().MemoryOnlyReason(); !reason.empty()) {
            report.eventLog->Write(EventLine("prefs", "memory_only").Text("reason", reason));
        }
        Host::UseRecordingHost(report.eventLog);
    }
    if (report.eventLog && options.debugLogToEventLog) {
        // The receiver holds the log weakly, so it does not keep the log alive; once the last
        // owner lets go, lines are no longer written there.
        std::weak_ptr<EventLog> log = report.eventLog;
        Log::SetLineReceiver([log](LogLevel level, std::string_view text) {
            if (std::shared_ptr<EventLog> open = log.lock()) {
                open->Write(EventLine("log", Log::LevelName(level)).Text("text", text));
            }
        });
    } else {
        Log::SetLineReceiver({});
    }
    // The caller's scene wins over the one in the project settings.
    report.scene = options.firstScene.empty() ? settings.firstScene : options.firstScene;
    if (report.scene.empty()) {
        report.error = (options.assetsRoot / "ProjectSettings.json").string() +
                       ": no \"firstScene\" and none given";
        return report;
    }
    if (!Scenes::LoadNow(report.scene)) {
        report.error = "scene \"" + report.scene + "\" could not be loaded";
        return report;
    }
    report.ok = true;
    return report;
}

}  // namespace engine::Runtime
