// The outside services the game reports to: an analytics client, an app-event logger and haptics.
// The facade owns one installed implementation of each (recording sinks until others are
// installed). Main thread only; the game only sends, never waits and reads no result.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class EventLog;

// Contract for every implementation below: return without blocking the main thread, and never
// throw into the caller; a missing, uninitialised or failing service logs and carries on.

enum class ProgressionStatus { Start, Complete, Fail };
// "start", "complete", "fail": the names used in the event log.
std::string_view ToText(ProgressionStatus status);

class AnalyticsClient {
public:
    virtual ~AnalyticsClient();
    // Called once at start-up, before any other call.
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, std::string progression) = 0;
    virtual void DesignEvent(std::string eventId, double value) = 0;
};

// Parameter name → value, in the order the caller gave them.
using AppEventParameters = std::vector<std::pair<std::string, std::string>>;

class AppEventLogger {
public:
    virtual ~AppEventLogger();
    virtual bool IsInitialized() const = 0;
    // Starts the logger. `onInitDone` runs once when starting has ended, well or not (the caller
    // asks IsInitialized then). `onHideGame(false)` means the logger's own screens now cover the
    // game, `onHideGame(true)` that the game shows again. Both run on the main thread.
    virtual void Initialize(std::function<void()> onInitDone,
                            std::function<void(bool isGameShown)> onHideGame) = 0;
    // The app came to the front.
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string name, std::optional<double> value,
                             AppEventParameters parameters) = 0;
};

enum class HapticKind { LightImpact, MediumImpact, HeavyImpact };
// "light_impact", "medium_impact", "heavy_impact".
std::string_view ToText(HapticKind kind);

class Haptics {
public:
    virtual ~Haptics();
    // One short pulse of that kind; where the device has no such pulse, nothing happens (no plain
    // vibration instead).
    virtual void Pulse(HapticKind kind) = 0;
};

// Service locator for the three services.
namespace Services {
AnalyticsClient& Analytics();
AppEventLogger& AppEvents();
Haptics& Haptic();

// Each replaces the installed service; a null one is refused with a logged error and the old
// one stays.
void UseAnalytics(std::unique_ptr<AnalyticsClient> client);
void UseAppEvents(std::unique_ptr<AppEventLogger> logger);
void UseHaptics(std::unique_ptr<Haptics> haptics);

// Hands the log (null: none) to the installed recording sinks; other implementations are left
// alone. Reset drops it.
void SetEventLog(std::shared_ptr<EventLog> eventLog);

// Fresh recording sinks without an event log.
void Reset();
}  // namespace Services

}  // namespace engine
