// A host that runs nothing: it records the calls, answers flags from a script and keeps the calls
// that wait for an answer until a test or the autoplay bot answers them. It counts every call but
// keeps only the latest (kKeptCalls), so that a bot left playing for hours stays the same size.
// Owned by the Host facade (or a test); main thread only; answers go out through
// Host::PostMessage when they are given.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/recent_list.h"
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
    // More than a test looks back over, few enough to stay small in a run of a thousand levels.
    static constexpr size_t kKeptCalls = 1000;

    // With an event log, every call and every answer is also written there as one line.
    explicit RecordingHost(std::shared_ptr<EventLog> eventLog = nullptr);

    void Call(std::string_view method, const std::vector<std::string>& args) override;
    bool CallFlag(std::string_view method, const std::vector<std::string>& args) override;

    // [SECTION] Call log: the latest calls, flag calls included, oldest first; CallLog numbers
    // them and counts every one (a reader that needs all calls after a point says so there).
    const std::deque<HostCall>& Calls() const { return calls_.Kept(); }
    const RecentList<HostCall>& CallLog() const { return calls_; }
    RecentList<HostCall>& CallLog() { return calls_; }
    // Every call of `method` so far, kept or not.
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
    RecentList<HostCall> calls_{kKeptCalls};
    std::map<std::string, int, std::less<>> callCounts_;
    std::map<std::string, bool, std::less<>> flags_;
    std::map<std::string, Expectation, std::less<>> expectations_;
};

}  // namespace engine
