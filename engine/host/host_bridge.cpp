/*
 * Keeps one installed bridge and one message poster in a shared state, and routes calls between
 * them. Outgoing calls pass through Call or CallFlag to the bridge, and answers come back through
 * PostMessage to the poster. Exceptions from either side are turned into log lines here, so
 * callers see only a false or a dropped answer.
 */
#include "engine/host/host_bridge.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/host/recording_host.h"

namespace engine {

HostBridge::~HostBridge() = default;

namespace Host {
namespace {
struct State {
    std::unique_ptr<HostBridge> bridge = std::make_unique<RecordingHost>();
    MessagePoster poster;
};

// Built on first use, so code that runs during static initialisation already finds a bridge.
State& state() {
    static State instance;
    return instance;
}

// The reason an exception gives, for the log line.
std::string describeCurrentException() {
    // Rethrows the exception being handled to learn its type. Call it only inside a catch block:
    // with no exception in flight, a bare throw ends the program.
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

void logFailedCall(std::string_view method) {
    Log::Error(Str("host call \"", method, "\" failed: ", describeCurrentException()));
}
}  // namespace

HostBridge& Bridge() {
    return *state().bridge;
}

void UseBridge(std::unique_ptr<HostBridge> bridge) {
    if (!bridge) {
        Log::Error("host bridge: refused a null bridge; the installed one stays");
        return;
    }
    state().bridge = std::move(bridge);
}

RecordingHost& UseRecordingHost(std::shared_ptr<EventLog> eventLog) {
    auto host = std::make_unique<RecordingHost>(std::move(eventLog));
    // Taken before the move, which hands over ownership but leaves the object where it is. The
    // reference holds until the bridge is next replaced or reset.
    RecordingHost& installed = *host;
    state().bridge = std::move(host);
    return installed;
}

bool Call(std::string_view method, const std::vector<std::string>& args) {
    try {
        Bridge().Call(method, args);
        return true;
    } catch (...) {
        logFailedCall(method);
        return false;
    }
}

bool CallFlag(std::string_view method, const std::vector<std::string>& args) {
    try {
        // A false can be the host's own answer or a failure; only the log tells them apart.
        return Bridge().CallFlag(method, args);
    } catch (...) {
        logFailedCall(method);
        return false;
    }
}

void SetMessagePoster(MessagePoster poster) {
    state().poster = std::move(poster);
}

void PostMessage(const std::string& objectName, const std::string& method,
                 const std::string& text) {
    // A copy, so that a poster that replaces itself while it runs stays alive to the end.
    const MessagePoster poster = state().poster;
    if (!poster) {
        Log::Error(Str("host answer \"", method, "\" to \"", objectName,
                       "\" dropped: no message poster is set"));
        return;
    }
    try {
        poster(objectName, method, text);
    } catch (...) {
        Log::Error(Str("host answer \"", method, "\" to \"", objectName,
                       "\" dropped: ", describeCurrentException()));
    }
}

void Reset() {
    // Destroys the previous bridge, so references obtained from Bridge() or UseRecordingHost must
    // not be used afterwards.
    state().bridge = std::make_unique<RecordingHost>();
    state().poster = nullptr;
}
}  // namespace Host

}  // namespace engine
