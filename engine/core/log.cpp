/*
 * Passes each log line to the registered LogCaptures, then to stderr if the console settings allow
 * it, then to one optional receiver. Info, Warning and Error all go through Write. The settings,
 * the receiver and the list of captures are process-wide and have no lock here; the console
 * settings do not affect what captures and the receiver get.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace engine {
namespace {
bool gConsoleEnabled = true;
LogLevel gConsoleMinimum = LogLevel::Info;
// Built on first use, so a line logged while other statics are being set up still finds it ready.
Log::LineReceiver& receiver() {
    static Log::LineReceiver instance;
    return instance;
}
bool gInReceiver = false;
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

namespace detail {
void AppendNumber(std::string& out, long long value) {
    // The longest 64-bit values take 20 characters, sign included, so to_chars always has room.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendNumber(std::string& out, unsigned long long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendNumber(std::string& out, double value) {
    char digits[32];
    // Six significant digits are kept: 1234567 comes out as 1.23457e+06. snprintf reports failure
    // with a negative length, which then appends nothing.
    const int length = std::snprintf(digits, sizeof digits, "%g", value);
    out.append(digits, static_cast<size_t>(std::max(length, 0)));
}
}  // namespace detail

namespace Log {
void Write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : captures()) {
        // The level's numeric value is the index, so the enum and the array of totals must stay in
        // step.
        ++capture->totals_[static_cast<size_t>(level)];
        capture->lines_.Add({level, std::string(text)});
    }
    if (gConsoleEnabled && level >= gConsoleMinimum) {
        std::string line = prefix(level);
        line.append(text).push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // A line logged by the receiver itself still reaches the captures and the console but is not
    // handed back to it, which could recurse without end.
    if (receiver() && !gInReceiver) {
        gInReceiver = true;
        receiver()(level, text);
        gInReceiver = false;
    }
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void SetConsoleEnabled(bool enabled) {
    gConsoleEnabled = enabled;
}
void SetConsoleMinimum(LogLevel minimum) {
    gConsoleMinimum = minimum;
}
void SetLineReceiver(LineReceiver lineReceiver) {
    receiver() = std::move(lineReceiver);
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}
}  // namespace Log

// The list holds this object's address, so the destructor has to take it out before Write next
// walks the list.
LogCapture::LogCapture(size_t keep) : lines_(keep) {
    captures().push_back(this);
}
LogCapture::~LogCapture() {
    auto& list = captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// An empty `text` is found in every line, so it counts all the lines of that level that Lines()
// holds.
int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(Lines().begin(), Lines().end(), [&](const LogLine& line) {
        return line.text.find(text) != std::string::npos;
    });
}

}  // namespace engine
