// The host of the web page: host calls and flags go to the page's window.inkholdHost (call and
// flag, see web/host.js), which shows the simulated advertisements as overlays of the page and
// answers through the exported inkhold_host_message, i.e. Host::PostMessage. Every call, flag and
// answer is written to the event log as the desktop host writes them. Owned by the Host facade;
// main thread only; no clock (the page counts the advertisements' seconds).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host_bridge.h"

namespace engine {

class EventLog;

class WebHost : public HostBridge {
public:
    explicit WebHost(std::shared_ptr<EventLog> eventLog = nullptr);
    ~WebHost() override;

    // A page without window.inkholdHost, or whose call throws, is reported; the call goes no
    // further (the game waits for an answer that does not come, as with a failing ad network).
    void Call(std::string_view method, const std::vector<std::string>& args) override;
    // False, reported, when the page cannot answer.
    bool CallFlag(std::string_view method, const std::vector<std::string>& args) override;

private:
    std::shared_ptr<EventLog> eventLog_;
};

}  // namespace engine
