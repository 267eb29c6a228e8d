// The host of a scripted run: a recording host on which both kinds of advertisement wait for an
// answer sent to "AdsManager" (as the phone's host sends it), and which can also answer the next
// call of one of them the moment the game makes it, as a host whose advertisement closes at once.
// Owned by the Host facade; main thread only; answers go out through Host::PostMessage.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/recording_host.h"

namespace app {

class ScriptHost : public engine::RecordingHost {
public:
    explicit ScriptHost(std::shared_ptr<engine::EventLog> eventLog = nullptr);

    void Call(std::string_view method, const std::vector<std::string>& args) override;

    // The next call of `method` (one that waits for an answer) is answered with `text` while it
    // is made; arming it again before that call replaces the text.
    void AnswerNextCall(std::string method, std::string text);
    // The next `times` calls of `method` fail as a broken host's do: they throw (the host facade
    // logs the error) and are neither recorded nor left waiting for an answer.
    void FailNextCalls(std::string method, int times);

private:
    std::map<std::string, std::string, std::less<>> nextCallAnswers_;
    std::map<std::string, int, std::less<>> failingCalls_;
};

}  // namespace app
