/*
 * Builds JSON objects on one line by appending to a string, and appends them to a file that is
 * opened on demand. A line begins as an open brace with its service and kind, and each adder
 * appends one more member. The closing brace exists only in the copy Json() returns, so a line can
 * be read and still extended. Write goes through ensureOpen, writes and flushes. Failures meet in
 * reportFailure, where failing_ holds back repeated log entries until a write succeeds.
 */
#include "engine/host/event_log.h"

#include <cmath>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/json/json.h"

namespace engine {

EventLine::EventLine(std::string_view service, std::string_view kind) : members_("{") {
    Text("service", service);
    Text("kind", kind);
}

// The length tells whether a comma is due: at size 1 the text is just "{", so "service" gets none,
// while "kind" and later keys do. Keys are not checked for repeats, so adding one twice writes it
// twice.
void EventLine::startMember(std::string_view key) {
    if (members_.size() > 1) {
        members_ += ',';
    }
    members_ += json::Quote(key);
    members_ += ':';
}

EventLine& EventLine::Text(std::string_view key, std::string_view value) {
    startMember(key);
    members_ += json::Quote(value);
    return *this;
}

EventLine& EventLine::Number(std::string_view key, double value) {
    startMember(key);
    // Checked before formatting, because JSON has no spelling for NaN or an infinity.
    if (!std::isfinite(value)) {
        members_ += "null";
        return *this;
    }
    members_ += ShortestText(value);
    return *this;
}

EventLine& EventLine::OptionalNumber(std::string_view key, std::optional<double> value) {
    if (value) {
        return Number(key, *value);
    }
    startMember(key);
    members_ += "null";
    return *this;
}

EventLine& EventLine::Flag(std::string_view key, bool value) {
    startMember(key);
    members_ += value ? "true" : "false";
    return *this;
}

EventLine& EventLine::TextList(std::string_view key, const std::vector<std::string>& values) {
    startMember(key);
    members_ += '[';
    // The comma goes before each item but the first: a and b give ["a","b"], and an empty list
    // gives [].
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            members_ += ',';
        }
        members_ += json::Quote(values[i]);
    }
    members_ += ']';
    return *this;
}

EventLine& EventLine::TextTable(std::string_view key,
                                const std::vector<std::pair<std::string, std::string>>& pairs) {
    startMember(key);
    members_ += '{';
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) {
            members_ += ',';
        }
        members_ += json::Quote(pairs[i].first);
        members_ += ':';
        members_ += json::Quote(pairs[i].second);
    }
    members_ += '}';
    return *this;
}

EventLog::EventLog(std::filesystem::path file) : file_(std::move(file)) {}

void EventLog::Write(const EventLine& line) {
    if (!ensureOpen()) {
        return;
    }
    std::string text = line.Json();
    // The newline joins the text first, so one fwrite and one size check cover the whole line.
    text.push_back('\n');
    // fwrite may only fill the stream's buffer, so a full disk can show up first in fflush; both
    // results count.
    if (std::fwrite(text.data(), 1, text.size(), out_.get()) != text.size() ||
        std::fflush(out_.get()) != 0) {
        reportFailure("could not write");
        // Reopened on the next line, in case the trouble (a full disk, say) has passed by then.
        out_.reset();
        return;
    }
    // Cleared here and not in ensureOpen: a file that opens but cannot be written would otherwise
    // log an error for every line.
    failing_ = false;
}

bool EventLog::ensureOpen() {
    if (out_) {
        return true;
    }
    // A bare file name has no parent folder to create. The error_code form reports a file system
    // failure as a value instead of throwing it.
    if (file_.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file_.parent_path(), error);
        if (error) {
            reportFailure(Str("could not make its folder (", error.message(), ")"));
            return false;
        }
    }
    // Append mode keeps the lines already in the file, both from earlier runs and from before a
    // reopening.
    out_.reset(std::fopen(file_.c_str(), "a"));
    if (!out_) {
        reportFailure("could not open");
        return false;
    }
    return true;
}

void EventLog::reportFailure(std::string_view what) {
    if (failing_) {
        return;
    }
    failing_ = true;
    Log::Error(
        Str("event log ", file_.string(), ": ", what, "; events are dropped until it works"));
}

}  // namespace engine
