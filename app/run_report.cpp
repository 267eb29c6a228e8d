/*
 * Writes a run's progress and closing summary to one stream, reading the state from the engine's
 * and the game's global services. AfterFrame compares the active scene with the last one it
 * reported, and Finish prints the totals and hands back the error count. The log capture is a
 * member, so the report has to exist before the run whose errors it should count.
 */
#include "app/run_report.h"

#include <ostream>

#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/host/recording_host.h"
#include "engine/host/recording_services.h"
#include "engine/host/services.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "game/ui/ui_manager.h"

namespace app {

void RunReport::AfterFrame() {
    const std::string& scene = engine::Scenes::ActiveName();
    // lastScene_ starts empty, so the first named scene is reported too.
    if (scene != lastScene_) {
        out_ << "inkhold: frame " << engine::Time::FrameCount() << " (" << engine::Time::GameTime()
             << " s): scene \"" << scene << "\"\n";
        lastScene_ = scene;
    }
}

int RunReport::Finish() {
    out_ << "inkhold: ran " << engine::Time::FrameCount() << " frames (" << engine::Time::GameTime()
         << " s of game time) in scene \"" << engine::Scenes::ActiveName() << "\" with "
         << engine::World::Get().ObjectCount() << " objects\n";
    out_ << "inkhold: screens open:";
    if (inkhold::UIManager::Exists()) {
        for (const std::string& name : inkhold::UIManager::Instance().OpenScreenNames()) {
            out_ << " " << name;
        }
    }
    out_ << "\n";
    // The cast gives null for a service that is not the recording kind, and its line is then left
    // out.
    if (auto* analytics =
            dynamic_cast<engine::RecordingAnalytics*>(&engine::Services::Analytics())) {
        out_ << "inkhold: analytics reports: " << analytics->ReportLog().Total() << "\n";
    }
    if (auto* events = dynamic_cast<engine::RecordingAppEvents*>(&engine::Services::AppEvents())) {
        out_ << "inkhold: app events: " << events->ReportLog().Total() << "\n";
    }
    if (auto* host = dynamic_cast<engine::RecordingHost*>(&engine::Host::Bridge())) {
        out_ << "inkhold: host calls: " << host->CallLog().Total() << "\n";
    }
    int errors = log_.Total(engine::LogLevel::Error);
    out_ << "inkhold: errors logged: " << errors << "\n";
    return errors;
}

}  // namespace app
