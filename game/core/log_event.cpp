/*
 * Sends each event to the host as one call with three strings in fixed order: event name, key,
 * value.
 */
#include "game/core/log_event.h"

#include "engine/host/host_bridge.h"

namespace inkhold {

std::unique_ptr<LogEvent> LogEvent::mInstance;

LogEvent& LogEvent::Instance() {
    if (!mInstance) {
        // The constructor is private, so std::make_unique could not call it.
        mInstance.reset(new LogEvent());
    }
    return *mInstance;
}

void LogEvent::ResetInstance() {
    mInstance.reset();
}

void LogEvent::Log(const std::string& eventName, const std::string& key, const std::string& value) {
    engine::Host::Call("KochavaEvent", {eventName, key, value});
}

}  // namespace inkhold
