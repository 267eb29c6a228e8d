// The bridge to the app's host (advertisements, its event log): host methods called by name with
// text arguments, answered later by a message (object, method, text) the engine delivers. The
// facade owns the installed bridge and the poster; main thread, no clock: nothing waits for the
// host.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class EventLog;
class RecordingHost;

// Hands a host answer to whoever delivers it; the engine's boot wires it to its message queue.
using MessagePoster =
    std::function<void(std::string objectName, std::string method, std::string text)>;

// One host. Contract for implementations: return at once (start the work, answer later through
// Host::PostMessage); a failure should be logged and swallowed. The facade's Call and CallFlag
// still catch whatever an implementation throws, so callers go through them.
class HostBridge {
public:
    virtual ~HostBridge();
    virtual void Call(std::string_view method, const std::vector<std::string>& args) = 0;
    // A host method that answers a flag at once; false when the host cannot tell.
    virtual bool CallFlag(std::string_view method, const std::vector<std::string>& args) = 0;
};

// Service locator for the host. Main thread only.
namespace Host {
// The installed bridge; a RecordingHost until another is installed.
HostBridge& Bridge();
// Replaces the bridge. A null bridge is refused with a logged error and the old one stays.
void UseBridge(std::unique_ptr<HostBridge> bridge);
// Installs a fresh RecordingHost (writing to `eventLog` when given) and returns it for scripting.
RecordingHost& UseRecordingHost(std::shared_ptr<EventLog> eventLog = nullptr);

// Calls the bridge; anything it throws is logged with the method name and goes no further. False
// when the bridge failed, so that a caller waiting for an answer knows none will come.
bool Call(std::string_view method, const std::vector<std::string>& args = {});
// As Call; false when the bridge failed.
bool CallFlag(std::string_view method, const std::vector<std::string>& args = {});

void SetMessagePoster(MessagePoster poster);
// Hands an answer to the poster. Without a poster, or when the poster throws, the answer is
// dropped with a logged error naming it.
void PostMessage(const std::string& objectName, const std::string& method, const std::string& text);

// Back to the start-up state: a fresh RecordingHost without an event log, and no poster.
void Reset();
}  // namespace Host

}  // namespace engine
