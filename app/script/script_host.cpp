#include "app/script/script_host.h"

#include <utility>

#include "app/script/script.h"

namespace app {

ScriptHost::ScriptHost(std::shared_ptr<engine::EventLog> eventLog)
    : RecordingHost(std::move(eventLog)) {
    for (AdKind ad : {AdKind::Reward, AdKind::Interstitial}) {
        ExpectAnswer(std::string(AdCallMethod(ad)), std::string(kAdsObject),
                     std::string(AdAnswerMethod(ad)));
    }
}

void ScriptHost::Call(std::string_view method, const std::vector<std::string>& args) {
    RecordingHost::Call(method, args);
    auto armed = nextCallAnswers_.find(method);
    if (armed == nextCallAnswers_.end()) {
        return;
    }
    std::string text = std::move(armed->second);
    nextCallAnswers_.erase(armed);
    AnswerPending(method, std::move(text));
}

void ScriptHost::AnswerNextCall(std::string method, std::string text) {
    nextCallAnswers_[std::move(method)] = std::move(text);
}

}  // namespace app
