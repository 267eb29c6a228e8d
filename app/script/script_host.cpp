/*
 * Lets a script decide how host calls turn out: an armed failure comes first, then the recording,
 * then an armed answer. Entries are kept by method name and used up by the calls they apply to.
 */
#include "app/script/script_host.h"

#include <utility>

#include "app/script/script.h"
#include "engine/core/error.h"

namespace app {

ScriptHost::ScriptHost(std::shared_ptr<engine::EventLog> eventLog)
    : RecordingHost(std::move(eventLog)) {
    for (AdKind ad : {AdKind::Reward, AdKind::Interstitial}) {
        ExpectAnswer(std::string(AdCallMethod(ad)), std::string(kAdsObject),
                     std::string(AdAnswerMethod(ad)));
    }
}

void ScriptHost::Call(std::string_view method, const std::vector<std::string>& args) {
    if (auto failing = failingCalls_.find(method); failing != failingCalls_.end()) {
        if (--failing->second == 0) {
            failingCalls_.erase(failing);
        }
        // Thrown before anything else happens, so an answer armed for the same method stays for
        // the first call that gets through.
        throw engine::EngineError("the script's host fails this call");
    }
    RecordingHost::Call(method, args);
    auto armed = nextCallAnswers_.find(method);
    if (armed == nextCallAnswers_.end()) {
        return;
    }
    // Removed before answering, so one arming serves one call.
    std::string text = std::move(armed->second);
    nextCallAnswers_.erase(armed);
    AnswerPending(method, std::move(text));
}

void ScriptHost::FailNextCalls(std::string method, int times) {
    failingCalls_[std::move(method)] = times;
}

void ScriptHost::AnswerNextCall(std::string method, std::string text) {
    nextCallAnswers_[std::move(method)] = std::move(text);
}

}  // namespace app
