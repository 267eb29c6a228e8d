#include "engine/host/desktop_host.h"

#include <deque>
#include <optional>
#include <utility>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/host/ad_overlay.h"
#include "engine/host/event_log.h"

namespace engine {
namespace {
constexpr std::string_view kShowInterstitial = "ShowInterstitialVideo";
constexpr std::string_view kShowReward = "ShowRewardVideo";

// The texts of the reward answer, as the ad networks report them.
constexpr std::string_view kRewardSkipped = "1";
constexpr std::string_view kRewardWatched = "2";

// Requests of one kind answered together: the one showing, or one waiting in line.
struct Requests {
    AdKind kind;
    int count = 1;
};
}  // namespace

struct DesktopHost::Advertisements : std::enable_shared_from_this<Advertisements> {
    DesktopHostSettings settings;
    std::shared_ptr<EventLog> eventLog;
    // Cleared by the host's destructor: a teardown after that may come from the end of the
    // program, when there is no message poster left to answer through.
    bool hostAlive = true;
    std::optional<Requests> showing;
    Ref<Object> overlay;
    std::deque<Requests> waiting;

    void Request(AdKind kind) {
        if (showing && showing->kind == kind) {
            ++showing->count;
            return;
        }
        for (Requests& line : waiting) {
            if (line.kind == kind) {
                ++line.count;
                return;
            }
        }
        waiting.push_back({kind});
        if (!showing) {
            ShowNext();
        }
    }

    void ShowNext() {
        if (waiting.empty()) {
            return;
        }
        showing = waiting.front();
        waiting.pop_front();
        const double seconds = showing->kind == AdKind::Interstitial ? settings.interstitialSeconds
                                                                     : settings.rewardSeconds;
        overlay = &ShowAdOverlay(showing->kind, seconds,
                                 [self = shared_from_this()](AdEnd how) { self->Ended(how); });
    }

    void Ended(AdEnd how) {
        const Requests ended = *showing;
        showing.reset();
        overlay = nullptr;
        if (how == AdEnd::TornDown) {
            // Called from inside the world's teardown: answer everything, show nothing more.
            if (!hostAlive) {
                waiting.clear();
                return;
            }
            AnswerAll(ended, how);
            for (const Requests& line : std::exchange(waiting, {})) {
                AnswerAll(line, how);
            }
            return;
        }
        AnswerAll(ended, how);
        ShowNext();
    }

    void AnswerAll(const Requests& requests, AdEnd how) {
        for (int i = 0; i < requests.count; ++i) {
            Answer(requests.kind, how == AdEnd::Watched);
        }
    }

    // An interstitial's end is the same however it came; a reward counts only when watched.
    void Answer(AdKind kind, bool watchedToTheEnd) {
        if (kind == AdKind::Interstitial) {
            Post("OnInterstitialFinish", "");
        } else {
            Post("OnRewardVideoFinish", watchedToTheEnd ? kRewardWatched : kRewardSkipped);
        }
    }

    void Post(std::string_view method, std::string_view text) {
        if (eventLog) {
            eventLog->Write(EventLine("host", "answer")
                                .Text("object", settings.answerObject)
                                .Text("method", method)
                                .Text("text", text));
        }
        Host::PostMessage(settings.answerObject, std::string(method), std::string(text));
    }

    bool InterstitialAvailable() const {
        return settings.hasInterstitialVideo && settings.isNetworkActive &&
               !settings.isInterstitialFailed;
    }
};

DesktopHost::DesktopHost(DesktopHostSettings settings, std::shared_ptr<EventLog> eventLog)
    : ads_(std::make_shared<Advertisements>()) {
    ads_->settings = std::move(settings);
    ads_->eventLog = std::move(eventLog);
}

DesktopHost::~DesktopHost() {
    // The overlay is left alone: this may run at the end of the program, after the objects'
    // handles are gone. An advertisement showing keeps the shared state and plays out.
    ads_->hostAlive = false;
}

void DesktopHost::Call(std::string_view method, const std::vector<std::string>& args) {
    if (ads_->eventLog) {
        ads_->eventLog->Write(
            EventLine("host", "call").Text("method", method).TextList("args", args));
    }
    if (method == kShowInterstitial) {
        // No advertisement to show: the game goes on at once, as after a real failed load.
        if (ads_->InterstitialAvailable()) {
            ads_->Request(AdKind::Interstitial);
        } else {
            ads_->Answer(AdKind::Interstitial, false);
        }
    } else if (method == kShowReward) {
        if (ads_->settings.isNetworkActive) {
            ads_->Request(AdKind::Reward);
        } else {
            ads_->Answer(AdKind::Reward, false);
        }
    }
}

bool DesktopHost::CallFlag(std::string_view method, const std::vector<std::string>& args) {
    const DesktopHostSettings& settings = ads_->settings;
    bool answer = false;
    if (method == "HasInterstitialVideo") {
        answer = settings.hasInterstitialVideo;
    } else if (method == "IsNetworkActive") {
        answer = settings.isNetworkActive;
    } else if (method == "IsInterstitialFailed") {
        answer = settings.isInterstitialFailed;
    }
    if (ads_->eventLog) {
        ads_->eventLog->Write(EventLine("host", "flag")
                                  .Text("method", method)
                                  .TextList("args", args)
                                  .Flag("answer", answer));
    }
    return answer;
}

const DesktopHostSettings& DesktopHost::Settings() const {
    return ads_->settings;
}

Object* DesktopHost::ShowingOverlay() const {
    return ads_->overlay.get();
}

}  // namespace engine
