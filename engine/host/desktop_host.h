// The host of the desktop app: advertisements are simulated by an overlay on screen (see
// ad_overlay.h) and answered by message once they end; flags answer from its settings; every call,
// flag and answer is written to the event log as the recording host writes them. Owned by the
// Host facade (or a test); main thread only; its advertisements count real time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/desktop_host_settings.h"
#include "engine/host/host_bridge.h"

namespace engine {

class EventLog;
class Object;

// The host methods it knows:
//   "ShowInterstitialVideo"  an advertisement that closes after its seconds or on a click, then
//                            "OnInterstitialFinish" ("") goes to the answer object. With no
//                            interstitial to show (HasInterstitialVideo false, the network down,
//                            or IsInterstitialFailed) it is answered at once and nothing shows.
//   "ShowRewardVideo"        an advertisement with a Skip button: "OnRewardVideoFinish" with "2"
//                            when watched to the end, "1" when skipped (or at once, without an
//                            overlay, when the network is down).
//   CallFlag "HasInterstitialVideo", "IsNetworkActive", "IsInterstitialFailed" answer from the
//   settings; any other flag answers false. Any other call (e.g. "KochavaEvent") is only logged.
// Every request is answered exactly once:
//   - one of the same kind arriving while an advertisement shows joins it and gets its answer (a
//     second tap on "watch for a reward" shows no second advertisement); one of the other kind
//     waits and shows when the first has closed;
//   - when the overlay's objects are torn down before it ends (a run reset, a Destroy from
//     outside), the request showing and every waiting one are answered at once as not watched
//     ("1" for rewards);
//   - once the host itself is gone, an advertisement already showing still plays out and answers;
//     if its objects are torn down after that (as at the end of the program), nothing is answered.
class DesktopHost : public HostBridge {
public:
    explicit DesktopHost(DesktopHostSettings settings = {},
                         std::shared_ptr<EventLog> eventLog = nullptr);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    void Call(std::string_view method, const std::vector<std::string>& args) override;
    bool CallFlag(std::string_view method, const std::vector<std::string>& args) override;

    const DesktopHostSettings& Settings() const;
    // The root of the advertisement showing now, or null.
    Object* ShowingOverlay() const;

private:
    // What is showing and waiting; shared with the overlay, which may outlive the host.
    struct Advertisements;
    std::shared_ptr<Advertisements> ads_;
};

}  // namespace engine
