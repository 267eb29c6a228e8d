/*
 * Stands in for a host by recording each call and answering from tables keyed by method name. Call
 * and CallFlag both record first; CallFlag then looks up its answer, while Call either posts an
 * automatic answer or raises a pending count that AnswerPending later lowers. ExpectAnswer has to
 * come before calls that should wait, since a call without an expectation is recorded and leaves
 * nothing pending.
 */
#include "engine/host/recording_host.h"

#include "engine/core/log.h"
#include "engine/host/event_log.h"

namespace engine {

RecordingHost::RecordingHost(std::shared_ptr<EventLog> eventLog) : eventLog_(std::move(eventLog)) {}

void RecordingHost::Call(std::string_view method, const std::vector<std::string>& args) {
    // Recorded before any answer is posted, so code run by the poster already finds this call in
    // the list and the count.
    record(method, args);
    if (eventLog_) {
        eventLog_->Write(EventLine("host", "call").Text("method", method).TextList("args", args));
    }
    auto expectation = expectations_.find(method);
    if (expectation == expectations_.end()) {
        return;
    }
    if (expectation->second.autoAnswer) {
        post(expectation->second, *expectation->second.autoAnswer);
    } else {
        ++expectation->second.pending;
    }
}

bool RecordingHost::CallFlag(std::string_view method, const std::vector<std::string>& args) {
    record(method, args);
    auto flag = flags_.find(method);
    // The end check comes first, so an unknown method answers false without touching the iterator.
    const bool answer = flag != flags_.end() && flag->second;
    if (eventLog_) {
        eventLog_->Write(EventLine("host", "flag")
                             .Text("method", method)
                             .TextList("args", args)
                             .Flag("answer", answer));
    }
    return answer;
}

int RecordingHost::CallCount(std::string_view method) const {
    auto count = callCounts_.find(method);
    return count == callCounts_.end() ? 0 : count->second;
}

void RecordingHost::SetFlag(std::string method, bool answer) {
    flags_[std::move(method)] = answer;
}

void RecordingHost::ExpectAnswer(std::string method, std::string objectName,
                                 std::string answerMethod) {
    // Creates the entry or reuses the existing one. Only the target changes: with 2 calls pending,
    // both stay pending and go to the new object, and an automatic answer stays set.
    Expectation& expectation = expectations_[std::move(method)];
    expectation.objectName = std::move(objectName);
    expectation.answerMethod = std::move(answerMethod);
}

bool RecordingHost::AnswerPending(std::string_view method, std::string text) {
    auto expectation = expectations_.find(method);
    if (expectation == expectations_.end() || expectation->second.pending == 0) {
        return false;
    }
    // Lowered before posting because the poster may run code that asks again: with 2 pending,
    // PendingCount already says 1 during the post.
    --expectation->second.pending;
    post(expectation->second, text);
    return true;
}

int RecordingHost::PendingCount(std::string_view method) const {
    auto expectation = expectations_.find(method);
    return expectation == expectations_.end() ? 0 : expectation->second.pending;
}

void RecordingHost::SetAutoAnswer(std::string method, std::string text) {
    auto expectation = expectations_.find(method);
    if (expectation == expectations_.end()) {
        Log::Error(Str("recording host: auto answer for \"", method,
                       "\" refused: no ExpectAnswer names where its answers go"));
        return;
    }
    // Affects later calls only. Those already waiting stay pending and still need AnswerPending.
    expectation->second.autoAnswer = std::move(text);
}

void RecordingHost::record(std::string_view method, const std::vector<std::string>& args) {
    // The list drops old calls, so the totals are kept separately in callCounts_.
    calls_.Add({std::string(method), args});
    auto count = callCounts_.find(method);
    if (count == callCounts_.end()) {
        // Starts at 0 because the shared increment below makes the first call 1.
        count = callCounts_.emplace(std::string(method), 0).first;
    }
    ++count->second;
}

// The event line is written before the answer is handed over, so it appears even when PostMessage
// drops the answer.
void RecordingHost::post(const Expectation& expectation, const std::string& text) {
    if (eventLog_) {
        eventLog_->Write(EventLine("host", "answer")
                             .Text("object", expectation.objectName)
                             .Text("method", expectation.answerMethod)
                             .Text("text", text));
    }
    Host::PostMessage(expectation.objectName, expectation.answerMethod, text);
}

}  // namespace engine
