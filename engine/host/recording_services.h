// Sinks for the outside services that keep the latest reports, in order, for tests, and write each
// as one line to the event log when one is set (the desktop and headless runs use them as they
// are). Every report is counted, but only the last kKeptReports are kept, so that a long run stays
// the same size. Owned by the Services facade (or a test); main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/recent_list.h"
#include "engine/host/services.h"

namespace engine {

class EventLog;

// More than a test looks back over, few enough to stay small in a run of a thousand levels.
constexpr size_t kKeptReports = 1000;

struct AnalyticsReport {
    enum class Kind { Initialize, Progression, Design };
    Kind kind = Kind::Initialize;
    ProgressionStatus status = ProgressionStatus::Start;  // Progression only
    std::string name{};                                   // the progression or the design event id
    double value = 0;                                     // Design only
    bool operator==(const AnalyticsReport&) const = default;
};

class RecordingAnalytics : public AnalyticsClient {
public:
    explicit RecordingAnalytics(std::shared_ptr<EventLog> eventLog = nullptr);

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, std::string progression) override;
    void DesignEvent(std::string eventId, double value) override;

    // The latest reports, oldest first; ReportLog numbers and counts every one.
    const std::deque<AnalyticsReport>& Reports() const { return reports_.Kept(); }
    const RecentList<AnalyticsReport>& ReportLog() const { return reports_; }
    RecentList<AnalyticsReport>& ReportLog() { return reports_; }
    void SetEventLog(std::shared_ptr<EventLog> eventLog) { eventLog_ = std::move(eventLog); }

private:
    std::shared_ptr<EventLog> eventLog_;
    RecentList<AnalyticsReport> reports_{kKeptReports};
};

struct AppEventReport {
    enum class Kind { Initialize, Activate, Event };
    Kind kind = Kind::Event;
    std::string name{};               // Event only
    std::optional<double> value{};    // Event only
    AppEventParameters parameters{};  // Event only
    bool operator==(const AppEventReport&) const = default;
};

// Starts at once when asked: onInitDone runs inside Initialize, after the logger has become
// initialised, or stayed uninitialised when told to fail.
class RecordingAppEvents : public AppEventLogger {
public:
    explicit RecordingAppEvents(std::shared_ptr<EventLog> eventLog = nullptr);

    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitDone,
                    std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override;
    void LogAppEvent(std::string name, std::optional<double> value,
                     AppEventParameters parameters) override;

    // The latest reports, oldest first; ReportLog numbers and counts every one.
    const std::deque<AppEventReport>& Reports() const { return reports_.Kept(); }
    const RecentList<AppEventReport>& ReportLog() const { return reports_; }
    RecentList<AppEventReport>& ReportLog() { return reports_; }
    void SetEventLog(std::shared_ptr<EventLog> eventLog) { eventLog_ = std::move(eventLog); }
    // Whether later Initialize calls succeed (they do unless told otherwise).
    void SetInitializeSucceeds(bool succeeds) { initializeSucceeds_ = succeeds; }
    // Plays the logger covering (false) or uncovering (true) the game: calls the onHideGame given
    // to Initialize. False when there is none to call.
    bool ShowGame(bool isGameShown);

private:
    std::shared_ptr<EventLog> eventLog_;
    RecentList<AppEventReport> reports_{kKeptReports};
    bool initialized_ = false;
    bool initializeSucceeds_ = true;
    std::function<void(bool)> onHideGame_;
};

class RecordingHaptics : public Haptics {
public:
    explicit RecordingHaptics(std::shared_ptr<EventLog> eventLog = nullptr);

    void Pulse(HapticKind kind) override;

    // The latest pulses, oldest first; PulseLog numbers and counts every one.
    const std::deque<HapticKind>& Pulses() const { return pulses_.Kept(); }
    const RecentList<HapticKind>& PulseLog() const { return pulses_; }
    RecentList<HapticKind>& PulseLog() { return pulses_; }
    void SetEventLog(std::shared_ptr<EventLog> eventLog) { eventLog_ = std::move(eventLog); }

private:
    std::shared_ptr<EventLog> eventLog_;
    RecentList<HapticKind> pulses_{kKeptReports};
};

}  // namespace engine
