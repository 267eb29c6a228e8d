// A host that runs nothing: it records the calls, answers flags from a script and keeps the calls
// that wait for an answer until a test or the autoplay bot answers them. Owned by the Host facade
// (or a test); main thread only; answers go out through Host::PostMessage when they are given.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/host/host_bridge.h"

namespace engine {

class EventLog;

struct HostCall {
    std::string method;
    std::vector<std::string> args;
    bool operator==(const HostCall&) const = default;
};

class RecordingHost : public HostBridge {
public:
    // With an event log, every call and every answer is also written there as one line.
    explicit RecordingHost(std::shared_ptr<EventLog> eventLog = nullptr);

    void Call(std::string_view method, const std::vector<std::string>& args) override;
    bool CallFlag(std::string_view method, const std::vector<std::string>& args) override;

    // [SECTION] Call log: every call, flag calls included, in the order they came.
    const std::vector<HostCall>& Calls() const { return calls_; }
    int CallCount(std::string_view method) const;

    // [SECTION] Flags: the answer of CallFlag(method); a flag never set answers false.
    void SetFlag(std::string method, bool answer);

    // [SECTION] Answers
    // From now on each call of `method` waits for an answer, which goes to `answerMethod` of the
    // scene object `objectName`. Setting it again re-targets the calls already waiting too.
    void ExpectAnswer(std::string method, std::string objectName, std::string answerMethod);
    // Answers the oldest waiting call of `method` with `text`; false (and nothing posted) when
    // none waits.
    bool AnswerPending(std::string_view method, std::string text = {});
    int PendingCount(std::string_view method) const;
    // Calls of `method` are answered with `text` as they come, instead of waiting (for bots). The
    // method needs ExpectAnswer first, since that names where answers go; otherwise it is refused
    // with a logged error.
    void SetAutoAnswer(std::string method, std::string text);

    void SetEventLog(std::shared_ptr<EventLog> eventLog) { eventLog_ = std::move(eventLog); }

private:
    struct Expectation {
        std::string objectName;
        std::string answerMethod;
        int pending = 0;
        std::optional<std::string> autoAnswer;
    };

    void record(std::string_view method, const std::vector<std::string>& args);
    void post(const Expectation& expectation, const std::string& text);

    std::shared_ptr<EventLog> eventLog_;
    std::vector<HostCall> calls_;
    std::map<std::string, bool, std::less<>> flags_;
    std::map<std::string, Expectation, std::less<>> expectations_;
};

}  // namespace engine
