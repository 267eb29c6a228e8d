// The engine's debug log: one process-wide list of sinks that receive every line.
// Main thread only. A capture sink collects lines for tests; the console (stderr) gets the lines
// at or above its minimum level; one line receiver (the run's event log) may get every line.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/recent_list.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace detail {
void AppendNumber(std::string& out, long long value);
void AppendNumber(std::string& out, unsigned long long value);
// Six significant digits in the shortest form ("0.25", "1e+06"), as text streams write them.
void AppendNumber(std::string& out, double value);

template <typename T>
constexpr bool kNotAPiece = false;

template <typename T>
void AppendPiece(std::string& out, const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (std::is_same_v<T, char>) {
        out += value;
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? '1' : '0';
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        AppendNumber(out, static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<T>) {
        AppendNumber(out, static_cast<unsigned long long>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendNumber(out, static_cast<double>(value));
    } else {
        static_assert(kNotAPiece<T>, "Str takes texts, characters, flags and numbers");
    }
}
}  // namespace detail

// Builds one text from texts, characters, flags (1 or 0) and numbers: Str("level ", 3) ==
// "level 3". Numbers read as text streams write them, without the streams, which a web page
// would otherwise download for this alone.
template <typename... Args>
std::string Str(const Args&... args) {
    std::string out;
    (detail::AppendPiece(out, args), ...);
    return out;
}

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Writing to stderr is on by default; tests and the headless app may turn it off.
void SetConsoleEnabled(bool enabled);
// Lines below this level skip the console (they still reach captures and the receiver). Info,
// every line, until set.
void SetConsoleMinimum(LogLevel minimum);
// Receives every line besides the console and the captures; an empty function removes it. A line
// logged while the receiver runs (its own failure) does not reach it again.
using LineReceiver = std::function<void(LogLevel level, std::string_view text)>;
void SetLineReceiver(LineReceiver receiver);
const char* LevelName(LogLevel level);
}  // namespace Log

// Sees every line written while it lives and counts them by level; keeps the last `keep` of them
// (every one unless told otherwise), so that a capture left on for a long run can keep counts
// only. Captures nest; each sees all lines.
class LogCapture {
public:
    explicit LogCapture(size_t keep = RecentList<LogLine>::kKeepAll);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The kept lines, oldest first.
    const std::deque<LogLine>& Lines() const { return lines_.Kept(); }
    // Every line seen and the kept ones, numbered as they came (see RecentList).
    const RecentList<LogLine>& Recent() const { return lines_; }
    RecentList<LogLine>& Recent() { return lines_; }
    // How many kept lines of this level contain the given text.
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    // Lines of this level seen since the capture began, kept or not, Clear or not.
    int Total(LogLevel level) const { return totals_[static_cast<size_t>(level)]; }
    void Clear() { lines_.Clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    RecentList<LogLine> lines_;
    std::array<int, 3> totals_{};
};

}  // namespace engine
