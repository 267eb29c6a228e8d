/*
 * Boots the engine for one run, then puts its own preference store and host bridge in place of
 * what the boot left. The order carries the result: the boot report supplies the preferences file
 * and event log that the replacements are built from, and the stored settings are written only
 * once the new store is in use. A helper turns the same options into pairs of path and
 * placeholder.
 */
#include "app/script/script_session.h"

#include <memory>

#include "app/script/observed_prefs_store.h"
#include "app/script/script_host.h"
#include "engine/core/random.h"
#include "engine/host/host_bridge.h"
#include "engine/host/recording_services.h"
#include "engine/host/services.h"
#include "engine/prefs/file_prefs_store.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/boot.h"
#include "game/game_install.h"

namespace app {
namespace {

// The recorders keep all they see from the start until the first snapshot lists it; each snapshot
// then moves the mark past what it wrote (snapshot.h).
void holdEverything(engine::RecordingHost& host) {
    host.CallLog().KeepFrom(0);
    // A service that is not its recording kind yields a null pointer here and is left alone.
    if (auto* analytics =
            dynamic_cast<engine::RecordingAnalytics*>(&engine::Services::Analytics())) {
        analytics->ReportLog().KeepFrom(0);
    }
    if (auto* events = dynamic_cast<engine::RecordingAppEvents*>(&engine::Services::AppEvents())) {
        events->ReportLog().KeepFrom(0);
    }
    if (auto* haptics = dynamic_cast<engine::RecordingHaptics*>(&engine::Services::Haptic())) {
        haptics->PulseLog().KeepFrom(0);
    }
}

}  // namespace

std::string StartSession(const SessionOptions& options) {
    inkhold::InstallGame();
    inkhold::ApplyGameSwitches({.referenceSearch = options.referenceSearch});
    engine::Runtime::BootOptions boot;
    boot.assetsRoot = options.assetsRoot;
    boot.dataDirectory = options.dataDirectory;
    boot.firstScene = options.firstScene;
    // One flag picks memory or file for the boot and, further down, for the store built here, so
    // the two agree.
    boot.useMemoryPrefs = options.dataDirectory.empty();
    engine::Runtime::BootReport report = engine::Runtime::Boot(boot);
    if (!report.ok) {
        return report.error;
    }
    std::unique_ptr<engine::PrefsStore> store;
    if (boot.useMemoryPrefs) {
        store = std::make_unique<engine::MemoryPrefsStore>();
    } else {
        store = std::make_unique<engine::FilePrefsStore>(report.prefsFile);
    }
    engine::Prefs::UseStore(std::make_unique<ObservedPrefsStore>(std::move(store)));
    auto host = std::make_unique<ScriptHost>(report.eventLog);
    // Done while the host is still owned here; the move in the next statement leaves this pointer
    // null.
    holdEverything(*host);
    engine::Host::UseBridge(std::move(host));
    // Entries run in list order, so for a key given twice the last one wins.
    for (const auto& [key, value] : options.prefs) {
        if (value) {
            engine::Prefs::SetInt(key, *value);
        } else {
            engine::Prefs::DeleteKey(key);
        }
    }
    if (options.seed) {
        engine::Random::Seed(*options.seed);
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> SessionPathNames(const SessionOptions& options) {
    std::vector<std::pair<std::string, std::string>> names;
    auto add = [&](const std::filesystem::path& folder, const char* name) {
        if (folder.empty()) {
            return;
        }
        std::filesystem::path full = std::filesystem::absolute(folder).lexically_normal();
        // A trailing separator leaves no file name; taking the parent drops it, so /run/assets/
        // becomes /run/assets.
        if (!full.has_filename()) {
            full = full.parent_path();
        }
        names.emplace_back(full.string(), name);
        // A folder given relative is met in messages as given; the separator keeps a bare word
        // such as "assets" in a message as it is.
        if (folder.is_relative()) {
            names.emplace_back((folder / "").string(), std::string(name) + "/");
        }
    };
    add(options.dataDirectory, "<data-dir>");
    add(options.assetsRoot, "<assets>");
    return names;
}

}  // namespace app
