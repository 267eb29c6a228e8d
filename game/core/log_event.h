// Forwards named events to the host's event method ("KochavaEvent"). Made on first use.
#pragma once

#include <memory>
#include <string>

namespace inkhold {

class LogEvent {
public:
    static LogEvent& Instance();
    static void ResetInstance();

    void Log(const std::string& eventName, const std::string& key, const std::string& value);

private:
    LogEvent() = default;
    static std::unique_ptr<LogEvent> mInstance;
};

}  // namespace inkhold
