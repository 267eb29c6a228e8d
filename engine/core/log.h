// The engine's debug log: one process-wide list of sinks that receive every line.
// Main thread only. A capture sink collects lines for tests; the default sink writes to stderr.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Builds one text from any mix of streamable values: Str("level ", 3) == "level 3".
template <typename... Args>
std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Writing to stderr is on by default; tests and the headless app may turn it off.
void SetConsoleEnabled(bool enabled);
}  // namespace Log

// Collects every line written while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // How many captured lines of this level contain the given text.
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
