/*
 * Holds one implementation of each service in a shared state that starts out with recording sinks.
 * The Use functions all pass through install, which swaps a slot only for a non-null service, and
 * the accessors return whatever the slot holds at that moment. SetEventLog reaches just the sinks
 * installed when it is called, so one installed later has to be given the log itself.
 */
#include "engine/host/services.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/host/recording_services.h"

namespace engine {

AnalyticsClient::~AnalyticsClient() = default;
AppEventLogger::~AppEventLogger() = default;
Haptics::~Haptics() = default;

std::string_view ToText(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the named ones, such as a cast integer. Leaving out a
    // default case lets compilers warn when a new status has no text.
    return "unknown";
}

std::string_view ToText(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact:
            return "light_impact";
        case HapticKind::MediumImpact:
            return "medium_impact";
        case HapticKind::HeavyImpact:
            return "heavy_impact";
    }
    return "unknown";
}

namespace Services {
namespace {
struct State {
    std::unique_ptr<AnalyticsClient> analytics = std::make_unique<RecordingAnalytics>();
    std::unique_ptr<AppEventLogger> appEvents = std::make_unique<RecordingAppEvents>();
    std::unique_ptr<Haptics> haptics = std::make_unique<RecordingHaptics>();
};

// Created on first use, so the sinks exist before any accessor returns.
State& state() {
    static State instance;
    return instance;
}

// One body serves all three slots; the slot comes by reference so that the assignment replaces the
// installed service itself. The old service is destroyed there, which ends references to it.
template <typename Service>
void install(std::unique_ptr<Service>& slot, std::unique_ptr<Service> service,
             std::string_view what) {
    if (!service) {
        Log::Error(Str("services: refused a null ", what, "; the installed one stays"));
        return;
    }
    slot = std::move(service);
}

// Hands the log on when the installed service is the recording sink of its kind.
template <typename Sink, typename Service>
void giveEventLog(Service& service, const std::shared_ptr<EventLog>& eventLog) {
    // The pointer form of dynamic_cast gives null for another implementation, which is then passed
    // over.
    if (auto* sink = dynamic_cast<Sink*>(&service)) {
        sink->SetEventLog(eventLog);
    }
}
}  // namespace

AnalyticsClient& Analytics() {
    return *state().analytics;
}
AppEventLogger& AppEvents() {
    return *state().appEvents;
}
Haptics& Haptic() {
    return *state().haptics;
}

void UseAnalytics(std::unique_ptr<AnalyticsClient> client) {
    install(state().analytics, std::move(client), "analytics client");
}
void UseAppEvents(std::unique_ptr<AppEventLogger> logger) {
    install(state().appEvents, std::move(logger), "app-event logger");
}
void UseHaptics(std::unique_ptr<Haptics> haptics) {
    install(state().haptics, std::move(haptics), "haptics service");
}

void SetEventLog(std::shared_ptr<EventLog> eventLog) {
    // The pointer is shared, so all three sinks write to the same log.
    giveEventLog<RecordingAnalytics>(Analytics(), eventLog);
    giveEventLog<RecordingAppEvents>(AppEvents(), eventLog);
    giveEventLog<RecordingHaptics>(Haptic(), eventLog);
}

void Reset() {
    // The new sinks are fully built before the old services are destroyed by the assignment.
    // References taken earlier from the accessors end here.
    state() = State{};
}
}  // namespace Services

}  // namespace engine
