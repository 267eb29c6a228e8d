// The event log: what the game reported to the host and the outside services, one JSON object per
// line in a file of the data directory, for the autoplay summary and for checks after a run.
// Whoever opens the log shares it with the recording sinks; main thread only; no clock of its own.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Builds one line: {"service":...,"kind":..., then the members in the order they are added}.
class EventLine {
public:
    EventLine(std::string_view service, std::string_view kind);

    EventLine& Text(std::string_view key, std::string_view value);
    // Finite numbers in their shortest exact form; NaN and infinities as null (JSON has neither).
    EventLine& Number(std::string_view key, double value);
    EventLine& OptionalNumber(std::string_view key, std::optional<double> value);
    EventLine& Flag(std::string_view key, bool value);
    EventLine& TextList(std::string_view key, const std::vector<std::string>& values);
    // An object whose members keep the order of the pairs.
    EventLine& TextTable(std::string_view key,
                         const std::vector<std::pair<std::string, std::string>>& pairs);

    std::string Json() const { return members_ + "}"; }

private:
    void startMember(std::string_view key);
    std::string members_;
};

class EventLog {
public:
    // Nothing is opened until the first line; the file's folder is made then if missing.
    explicit EventLog(std::filesystem::path file);

    // Appends the line and flushes, so that a crash loses nothing written before it. Never throws:
    // a failure is logged once, then lines are dropped quietly until a write succeeds again.
    void Write(const EventLine& line);

    const std::filesystem::path& File() const { return file_; }

private:
    bool ensureOpen();
    void reportFailure(std::string_view what);

    std::filesystem::path file_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out_{nullptr, &std::fclose};
    bool failing_ = false;
};

}  // namespace engine
