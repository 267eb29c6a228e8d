/*
 * Implements the three services as sinks that turn each request into a report in a bounded list
 * and, when an event log is set, a line in it. The sinks share no state beyond an event log they
 * may have been given together. The app-event sink also plays the logger's side: it keeps the hide
 * callback from Initialize so that ShowGame can call it later.
 */
#include "engine/host/recording_services.h"

#include <utility>

#include "engine/host/event_log.h"

namespace engine {

RecordingAnalytics::RecordingAnalytics(std::shared_ptr<EventLog> eventLog)
    : eventLog_(std::move(eventLog)) {}

void RecordingAnalytics::Initialize() {
    reports_.Add({.kind = AnalyticsReport::Kind::Initialize});
    if (eventLog_) {
        eventLog_->Write(EventLine("analytics", "initialize"));
    }
}

void RecordingAnalytics::ProgressionEvent(ProgressionStatus status, std::string progression) {
    // The line is written before the report is added, because the report takes the string by move
    // and would leave nothing to log.
    if (eventLog_) {
        eventLog_->Write(EventLine("analytics", "progression")
                             .Text("status", ToText(status))
                             .Text("progression", progression));
    }
    reports_.Add({.kind = AnalyticsReport::Kind::Progression,
                  .status = status,
                  .name = std::move(progression)});
}

void RecordingAnalytics::DesignEvent(std::string eventId, double value) {
    if (eventLog_) {
        eventLog_->Write(
            EventLine("analytics", "design").Text("event", eventId).Number("value", value));
    }
    reports_.Add(
        {.kind = AnalyticsReport::Kind::Design, .name = std::move(eventId), .value = value});
}

RecordingAppEvents::RecordingAppEvents(std::shared_ptr<EventLog> eventLog)
    : eventLog_(std::move(eventLog)) {}

void RecordingAppEvents::Initialize(std::function<void()> onInitDone,
                                    std::function<void(bool isGameShown)> onHideGame) {
    // All state is settled before onInitDone runs, as that callback may ask IsInitialized or
    // trigger ShowGame. Each call sets the outcome anew, so a second one told to fail turns an
    // initialised logger back to uninitialised.
    reports_.Add({.kind = AppEventReport::Kind::Initialize});
    onHideGame_ = std::move(onHideGame);
    initialized_ = initializeSucceeds_;
    if (eventLog_) {
        eventLog_->Write(EventLine("app_events", "initialize").Flag("initialized", initialized_));
    }
    // An empty callback is allowed; calling it unchecked would throw.
    if (onInitDone) {
        onInitDone();
    }
}

void RecordingAppEvents::ActivateApp() {
    reports_.Add({.kind = AppEventReport::Kind::Activate});
    if (eventLog_) {
        eventLog_->Write(EventLine("app_events", "activate"));
    }
}

// Events are recorded whether or not the logger is initialised. A missing value is logged as null,
// which keeps it distinct from 0.
void RecordingAppEvents::LogAppEvent(std::string name, std::optional<double> value,
                                     AppEventParameters parameters) {
    if (eventLog_) {
        eventLog_->Write(EventLine("app_events", "event")
                             .Text("name", name)
                             .OptionalNumber("value", value)
                             .TextTable("parameters", parameters));
    }
    // Filled by position, so the order must match the fields of AppEventReport: kind, name, value,
    // parameters.
    reports_.Add({AppEventReport::Kind::Event, std::move(name), value, std::move(parameters)});
}

bool RecordingAppEvents::ShowGame(bool isGameShown) {
    // Empty before Initialize, and also after an Initialize that was given no hide callback.
    if (!onHideGame_) {
        return false;
    }
    onHideGame_(isGameShown);
    return true;
}

RecordingHaptics::RecordingHaptics(std::shared_ptr<EventLog> eventLog)
    : eventLog_(std::move(eventLog)) {}

void RecordingHaptics::Pulse(HapticKind kind) {
    pulses_.Add(kind);
    if (eventLog_) {
        eventLog_->Write(EventLine("haptics", "pulse").Text("haptic", ToText(kind)));
    }
}

}  // namespace engine
