// The host bridge (recorded calls, scripted flags, answers posted back), its failure guard, the
// outside services' recording sinks and the event log they write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/event_log.h"
#include "engine/host/host_bridge.h"
#include "engine/host/recording_host.h"
#include "engine/host/recording_services.h"
#include "engine/host/services.h"
#include "engine/json/json.h"

using engine::AnalyticsReport;
using engine::AppEventReport;
using engine::EventLine;
using engine::EventLog;
using engine::HapticKind;
using engine::HostCall;
using engine::LogCapture;
using engine::LogLevel;
using engine::ProgressionStatus;
using engine::RecordingHost;
using testing::ElementsAre;
namespace Host = engine::Host;
namespace Services = engine::Services;
namespace fs = std::filesystem;

namespace {

// One message as the poster received it. The defaulted comparison lets ElementsAre match object,
// method and text in a single step.
struct Posted {
    std::string objectName;
    std::string method;
    std::string text;
    bool operator==(const Posted&) const = default;
};

// The bridge, the services and the poster are reached through namespaces, so what one test
// installs would still be there for the next. The fixture therefore resets both sides before and
// after each test, and gives each test a folder of its own.
class HostTest : public testing::Test {
protected:
    void SetUp() override {
        Host::Reset();
        Services::Reset();
        // The callback holds a plain pointer to this fixture, so no answer may be posted through
        // it once the fixture is gone.
        Host::SetMessagePoster(
            [this](std::string objectName, std::string method, std::string text) {
                posted.push_back({std::move(objectName), std::move(method), std::move(text)});
            });
        // The folder carries the test's name, so event files of two tests cannot mix. It is only
        // named here, not created: a test that writes into it directly has to make it first.
        dir = fs::temp_directory_path() / "inkhold_host_test" /
              testing::UnitTest::GetInstance()->current_test_info()->name();
        // An aborted run can leave files behind, and the event log appends, so stale lines would
        // upset the line counts. Removing a folder that does not exist is not an error.
        fs::remove_all(dir);
    }
    void TearDown() override {
        Host::Reset();
        Services::Reset();
        fs::remove_all(dir);
    }

    // A file that cannot be opened gives an empty list, so a log that was never written shows up
    // as a wrong line count. Callers that take back() need at least one line.
    static std::vector<std::string> ReadLines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Gives the member as JSON text, so strings keep their quotes: the number 4 comes back as 4
    // and the string as "4", which tells the two apart. The fallback for an absent member is not
    // valid JSON, so it cannot be mistaken for a real value.
    static std::string Member(const engine::json::Document& line, std::string_view key) {
        auto member = line.Root().Find(key);
        return member ? member->Dump() : "<missing>";
    }

    // Filled by the poster in posting order. It starts empty because GoogleTest builds a new
    // fixture object for each test.
    std::vector<Posted> posted;
    fs::path dir;
};

// [SECTION] Recording host

TEST_F(HostTest, CallsAreLoggedInOrderAndFlagsAnswerAsScripted) {
    // The returned reference is the bridge now installed, so scripting it here changes what the
    // Host functions answer below.
    RecordingHost& host = Host::UseRecordingHost();
    host.SetFlag("HasInterstitialVideo", true);
    host.SetFlag("IsInterstitialFailed", true);
    host.SetFlag("IsInterstitialFailed", false);

    EXPECT_TRUE(Host::CallFlag("HasInterstitialVideo"));
    EXPECT_FALSE(Host::CallFlag("IsNetworkActive")) << "a flag never set answers false";
    EXPECT_FALSE(Host::CallFlag("IsInterstitialFailed")) << "the last setting wins";
    Host::Call("KochavaEvent", {"interstitial_failed", "3", "network_issue"});
    Host::Call("ShowInterstitialVideo");

    // Flag questions land in the same list as plain calls, with empty arguments, and also when the
    // flag was never set. The five entries follow the order of the five calls above.
    EXPECT_THAT(host.Calls(),
                ElementsAre(HostCall{"HasInterstitialVideo", {}}, HostCall{"IsNetworkActive", {}},
                            HostCall{"IsInterstitialFailed", {}},
                            HostCall{"KochavaEvent", {"interstitial_failed", "3", "network_issue"}},
                            HostCall{"ShowInterstitialVideo", {}}));
    EXPECT_EQ(host.CallCount("IsInterstitialFailed"), 1);
    EXPECT_TRUE(posted.empty()) << "nothing expects an answer, so nothing is posted";
}

TEST_F(HostTest, WaitingCallsAreAnsweredOnceEachOldestFirst) {
    RecordingHost& host = Host::UseRecordingHost();
    // From here on, each call of this method waits until the script answers it. The object and the
    // method given here are where the answer is sent.
    host.ExpectAnswer("ShowRewardVideo", "AdsManager", "OnRewardVideoFinish");

    EXPECT_FALSE(host.AnswerPending("ShowRewardVideo", "2")) << "nothing asked yet";
    // The other method is called between the two waiting ones, to show that waiting calls are
    // counted for each method apart.
    Host::Call("ShowRewardVideo");
    Host::Call("ShowInterstitialVideo");
    Host::Call("ShowRewardVideo");
    EXPECT_EQ(host.PendingCount("ShowRewardVideo"), 2);
    EXPECT_EQ(host.PendingCount("ShowInterstitialVideo"), 0) << "not expected to wait";
    EXPECT_TRUE(posted.empty()) << "answers wait for the script";

    // The return value tells whether a call was waiting. Each answer uses up one call, so the
    // count goes from 2 to 1 to 0 and the third attempt returns false and posts nothing. The text
    // belongs to the answer, so "2" is posted before "1".
    EXPECT_TRUE(host.AnswerPending("ShowRewardVideo", "2"));
    EXPECT_EQ(host.PendingCount("ShowRewardVideo"), 1);
    EXPECT_TRUE(host.AnswerPending("ShowRewardVideo", "1"));
    EXPECT_FALSE(host.AnswerPending("ShowRewardVideo", "3")) << "both calls already answered";
    EXPECT_FALSE(host.AnswerPending("ShowInterstitialVideo"));

    EXPECT_THAT(posted, ElementsAre(Posted{"AdsManager", "OnRewardVideoFinish", "2"},
                                    Posted{"AdsManager", "OnRewardVideoFinish", "1"}));
}

TEST_F(HostTest, AutoAnswerPostsAsEachCallComes) {
    RecordingHost& host = Host::UseRecordingHost();
    {
        // The capture lives only inside this block, which ties the error it counts to the early
        // SetAutoAnswer.
        LogCapture log;
        // The order matters: an automatic answer needs the object and method that ExpectAnswer
        // supplies. Asked too early, it logs an error and throws nothing.
        host.SetAutoAnswer("ShowInterstitialVideo", "");
        EXPECT_EQ(log.Count(LogLevel::Error, "ShowInterstitialVideo"), 1)
            << "refused: nothing names where the answer goes";
    }
    host.ExpectAnswer("ShowInterstitialVideo", "AdsManager", "OnInterstitialFinish");
    // The same request is accepted now that the target is known.
    host.SetAutoAnswer("ShowInterstitialVideo", "");

    // The answer is posted during Call itself, so one message is there as soon as it returns. The
    // call is then no longer waiting, which is why the pending count stays 0 and a scripted answer
    // finds nothing.
    Host::Call("ShowInterstitialVideo");
    ASSERT_THAT(posted, ElementsAre(Posted{"AdsManager", "OnInterstitialFinish", ""}));
    Host::Call("ShowInterstitialVideo");
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(host.PendingCount("ShowInterstitialVideo"), 0);
    EXPECT_FALSE(host.AnswerPending("ShowInterstitialVideo"));
}

TEST_F(HostTest, AnswerThatCannotBePostedIsDroppedWithAnError) {
    RecordingHost& host = Host::UseRecordingHost();
    host.ExpectAnswer("ShowRewardVideo", "AdsManager", "OnRewardVideoFinish");
    // Two waiting calls, one for each way in which posting fails below.
    Host::Call("ShowRewardVideo");
    Host::Call("ShowRewardVideo");

    LogCapture log;
    Host::SetMessagePoster(nullptr);
    // True although nothing could be posted: the waiting call is used up either way, so a failed
    // answer is not tried again.
    EXPECT_TRUE(host.AnswerPending("ShowRewardVideo", "2"));
    Host::SetMessagePoster(
        [](std::string, std::string, std::string) { throw std::runtime_error("queue closed"); });
    // The poster's exception is caught on the way and its text goes to the log, so the script that
    // gives the answer does not see it.
    EXPECT_NO_THROW(host.AnswerPending("ShowRewardVideo", "2"));

    EXPECT_EQ(log.Count(LogLevel::Error, "no message poster"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "queue closed"), 1);
    // Both failures name the method and the object, so this text is counted twice while each
    // reason above is counted once.
    EXPECT_EQ(log.Count(LogLevel::Error, "\"OnRewardVideoFinish\" to \"AdsManager\""), 2);
}

// Throws on every call, as a host whose platform side broke might.
class BrokenBridge : public engine::HostBridge {
public:
    // Chooses what is thrown, so that one class can exercise both kinds of handler the guard
    // needs.
    explicit BrokenBridge(bool throwsStdException) : throwsStdException_(throwsStdException) {}
    void Call(std::string_view, const std::vector<std::string>&) override { fail(); }
    bool CallFlag(std::string_view, const std::vector<std::string>&) override {
        fail();
        // Not reached, because fail() throws on both of its paths; it only satisfies the return
        // type.
        return true;
    }

private:
    void fail() {
        if (throwsStdException_) {
            throw std::runtime_error("ad network down");
        }
        // An int does not derive from std::exception, so only a catch-all handler stops it. It
        // carries no message either, hence the "unknown error" expected in the log.
        throw 42;
    }
    bool throwsStdException_;
};

TEST_F(HostTest, FailingBridgeNeverThrowsIntoTheCaller) {
    struct Case {
        bool throwsStdException;
        const char* reason;
    };
    // The reason is the exception's own text in the first case and the guard's general wording in
    // the second.
    for (const Case& c : {Case{true, "ad network down"}, Case{false, "unknown error"}}) {
        SCOPED_TRACE(c.reason);
        // Ownership passes to the host here, and the bridge replaces the one from the previous
        // round.
        Host::UseBridge(std::make_unique<BrokenBridge>(c.throwsStdException));
        // A new capture for each round, so the counts below start from zero.
        LogCapture log;

        EXPECT_NO_THROW(Host::Call("ShowRewardVideo"));
        // Starts as true, so the false checked below can only come from the assignment.
        bool answer = true;
        EXPECT_NO_THROW(answer = Host::CallFlag("HasInterstitialVideo"));
        EXPECT_FALSE(answer) << "a failed flag call answers false";

        EXPECT_EQ(log.Count(LogLevel::Error, "\"ShowRewardVideo\""), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "\"HasInterstitialVideo\""), 1);
        // The plain call and the flag call each log one error with the reason, which makes two.
        // The method names above appear once each.
        EXPECT_EQ(log.Count(LogLevel::Error, c.reason), 2);
    }
}

TEST_F(HostTest, NullBridgeIsRefusedAndTheInstalledOneStays) {
    RecordingHost& host = Host::UseRecordingHost();
    LogCapture log;
    Host::UseBridge(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "null bridge"), 1);
    // Compares addresses, so a new bridge put in the old one's place would not pass.
    EXPECT_EQ(&Host::Bridge(), &host);
}

// [SECTION] Event log

TEST_F(HostTest, EveryReportBecomesOneValidJsonLineInOrder) {
    // Neither this folder nor its parent exists yet, so the log has to create both before it can
    // write.
    const fs::path file = dir / "data" / "events.jsonl";
    // One log is shared by the services and the host. Their lines therefore land in one file in
    // the order of the calls, whichever side made them.
    auto eventLog = std::make_shared<EventLog>(file);
    Services::SetEventLog(eventLog);
    RecordingHost& host = Host::UseRecordingHost(eventLog);
    // Scripting the host, here and with SetFlag, writes no line: only the eleven calls that follow
    // do.
    host.ExpectAnswer("ShowRewardVideo", "AdsManager", "OnRewardVideoFinish");
    host.SetFlag("IsNetworkActive", true);

    Services::Analytics().Initialize();
    Services::Analytics().ProgressionEvent(ProgressionStatus::Start, "3");
    Services::Analytics().DesignEvent("upgrade_ink", 4);
    Services::AppEvents().Initialize([] {}, [](bool) {});
    Services::AppEvents().ActivateApp();
    Services::AppEvents().LogAppEvent(
        "interstitial_failed", std::nullopt,
        {{"interstitial_failed_level", "3"}, {"interstitial_failed_reason", "network_issue"}});
    Services::Haptic().Pulse(HapticKind::MediumImpact);
    Host::CallFlag("IsNetworkActive");
    Host::Call("KochavaEvent", {"say \"hi\"", "back\\slash", "line\nbreak"});
    Host::Call("ShowRewardVideo");
    host.AnswerPending("ShowRewardVideo", "2");

    // One row for each line of the file, naming just the members to check. The values are JSON
    // text as Member returns it, so strings carry their quotes and a report without a value shows
    // null.
    const std::vector<std::vector<std::pair<std::string, std::string>>> expected = {
        {{"service", R"("analytics")"}, {"kind", R"("initialize")"}},
        {{"kind", R"("progression")"}, {"status", R"("start")"}, {"progression", R"("3")"}},
        {{"kind", R"("design")"}, {"event", R"("upgrade_ink")"}, {"value", "4"}},
        {{"service", R"("app_events")"}, {"kind", R"("initialize")"}, {"initialized", "true"}},
        {{"service", R"("app_events")"}, {"kind", R"("activate")"}},
        {{"kind", R"("event")"},
         {"name", R"("interstitial_failed")"},
         {"value", "null"},
         {"parameters",
          R"({"interstitial_failed_level":"3","interstitial_failed_reason":"network_issue"})"}},
        {{"service", R"("haptics")"}, {"kind", R"("pulse")"}, {"haptic", R"("medium_impact")"}},
        {{"service", R"("host")"}, {"kind", R"("flag")"}, {"answer", "true"}},
        {{"kind", R"("call")"},
         {"method", R"("KochavaEvent")"},
         {"args", R"(["say \"hi\"","back\\slash","line\nbreak"])"}},
        {{"kind", R"("call")"}, {"method", R"("ShowRewardVideo")"}, {"args", "[]"}},
        {{"kind", R"("answer")"},
         {"object", R"("AdsManager")"},
         {"method", R"("OnRewardVideoFinish")"},
         {"text", R"("2")"}},
    };
    const std::vector<std::string> lines = ReadLines(file);
    // Stops the test on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // Parsing each line on its own proves that the line break inside the third KochavaEvent
        // argument was written as an escape. A raw one would split the report in two and make
        // twelve lines.
        const auto line = engine::json::Document::Parse(lines[i], file.string());
        ASSERT_TRUE(line.Root().IsObject());
        for (const auto& [key, json] : expected[i]) {
            EXPECT_EQ(Member(line, key), json) << key;
        }
    }
    // The parameters stay in the order given, also when it is not the sorted one.
    Services::AppEvents().LogAppEvent("z_first", 1.5, {{"zeta", "1"}, {"alpha", "2"}});
    // The report just made is the last line of the file, which is read again from disk.
    const auto last = engine::json::Document::Parse(ReadLines(file).back(), file.string());
    EXPECT_EQ(Member(last, "parameters"), R"({"zeta":"1","alpha":"2"})");
    EXPECT_EQ(Member(last, "value"), "1.5");
}

TEST_F(HostTest, EventLogAppendsToWhatAnEarlierRunWrote) {
    const fs::path file = dir / "events.jsonl";
    // Each temporary log is gone at the end of its statement, so the second one opens a file that
    // already has a line. If it truncated the file, only the analytics line would remain.
    EventLog(file).Write(EventLine("haptics", "pulse"));
    EventLog(file).Write(EventLine("analytics", "initialize"));
    EXPECT_THAT(ReadLines(file), ElementsAre(R"({"service":"haptics","kind":"pulse"})",
                                             R"({"service":"analytics","kind":"initialize"})"));
}

TEST_F(HostTest, EventLogFailureIsLoggedOnceAndNeverThrows) {
    // An ofstream does not create folders, so the folder must exist before the blocking file is
    // written into it.
    fs::create_directories(dir);
    std::ofstream(dir / "not_a_folder") << "a file where the log's folder should be";
    // A folder that cannot be made, and a file that opens but takes no bytes (a full disk).
    for (const fs::path& file : {dir / "not_a_folder" / "events.jsonl", fs::path("/dev/full")}) {
        SCOPED_TRACE(file.string());
        // Skips the second case on systems without /dev. The first case passes this check because
        // its parent, the plain file, does exist.
        if (!fs::exists(file.parent_path())) {
            continue;
        }
        // Fresh sinks for each path, since pulses left from the first round would make six instead
        // of three. Reset must come before SetEventLog because it also takes the event log away.
        Services::Reset();
        Services::SetEventLog(std::make_shared<EventLog>(file));
        // A second log on the same path. Each object remembers for itself that it has reported its
        // failure.
        EventLog direct(file);

        LogCapture log;
        // Six failing writes, three through each log, yet just two errors are expected below.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NO_THROW(direct.Write(EventLine("haptics", "pulse")));
            EXPECT_NO_THROW(Services::Haptic().Pulse(HapticKind::MediumImpact));
        }

        EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 2) << "once for each of the two logs";
        EXPECT_EQ(dynamic_cast<engine::RecordingHaptics&>(Services::Haptic()).Pulses().size(), 3u)
            << "the sink still records what the log could not take";
    }
}

TEST_F(HostTest, NumbersAreWrittenExactlyAndNonFiniteOnesAsNull) {
    struct Case {
        double value;
        const char* json;
    };
    // Whole numbers come out without a fraction, 0.1 without a tail of digits, and large ones may
    // use an exponent. JSON has no literal for NaN or infinity, so both become null.
    const Case cases[] = {{4, "4"},
                          {-0.25, "-0.25"},
                          {0.1, "0.1"},
                          {1e21, "1e+21"},
                          {std::numeric_limits<double>::quiet_NaN(), "null"},
                          {std::numeric_limits<double>::infinity(), "null"}};
    for (const Case& c : cases) {
        const std::string line = EventLine("analytics", "design").Number("value", c.value).Json();
        SCOPED_TRACE(line);
        const auto parsed = engine::json::Document::Parse(line, "line");
        EXPECT_EQ(Member(parsed, "value"), c.json);
        // The value read back must equal the original exactly, so no tolerance is used. The other
        // two are null in the text and have no number to read.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(parsed.Root().Find("value")->AsDouble(), c.value);
        }
    }
}

// [SECTION] Service sinks

TEST_F(HostTest, SinksKeepReportsInOrderWithParametersAsGiven) {
    // The sinks are in place without any setup here, because the fixture's Services::Reset()
    // installs them.
    Services::Analytics().ProgressionEvent(ProgressionStatus::Complete, "7");
    Services::Analytics().DesignEvent("upgrade_soldier", 5);
    // The parameters are deliberately out of alphabetical order, so a sink that sorted them would
    // fail.
    Services::AppEvents().LogAppEvent("level_start", std::nullopt,
                                      {{"level_start", "7"}, {"b", "2"}, {"a", "1"}});
    Services::Haptic().Pulse(HapticKind::MediumImpact);

    // The cast to a reference throws if another kind of sink is installed. Reports are compared as
    // a whole, so members that do not apply must hold their defaults: value 0 for a progression,
    // status Start for a design event.
    EXPECT_THAT(dynamic_cast<engine::RecordingAnalytics&>(Services::Analytics()).Reports(),
                ElementsAre(AnalyticsReport{AnalyticsReport::Kind::Progression,
                                            ProgressionStatus::Complete, "7", 0},
                            AnalyticsReport{AnalyticsReport::Kind::Design, ProgressionStatus::Start,
                                            "upgrade_soldier", 5}));
    EXPECT_THAT(dynamic_cast<engine::RecordingAppEvents&>(Services::AppEvents()).Reports(),
                ElementsAre(AppEventReport{AppEventReport::Kind::Event,
                                           "level_start",
                                           std::nullopt,
                                           {{"level_start", "7"}, {"b", "2"}, {"a", "1"}}}));
    EXPECT_THAT(dynamic_cast<engine::RecordingHaptics&>(Services::Haptic()).Pulses(),
                ElementsAre(HapticKind::MediumImpact));
}

// A bot playing for hours makes calls and reports without end: each recorder keeps the latest and
// counts the rest.
TEST_F(HostTest, RecordersKeepTheLatestAndCountEveryOne) {
    RecordingHost& host = Host::UseRecordingHost();
    // These references stay good through the test because nothing in it calls Services::Reset(),
    // which would install other sinks.
    auto& analytics = dynamic_cast<engine::RecordingAnalytics&>(Services::Analytics());
    auto& appEvents = dynamic_cast<engine::RecordingAppEvents&>(Services::AppEvents());
    auto& haptics = dynamic_cast<engine::RecordingHaptics&>(Services::Haptic());
    // Far past the host's limit: each round makes two host calls, so the host sees six times what
    // it keeps. Each sink gets one report a round, so this number must also be at least
    // kKeptReports for the size checks to hold.
    const int many = 3 * static_cast<int>(RecordingHost::kKeptCalls);
    for (int i = 0; i < many; ++i) {
        Host::Call("KochavaEvent", {std::to_string(i)});
        Host::CallFlag("IsNetworkActive");
        Services::Analytics().DesignEvent("upgrade_soldier", i);
        Services::AppEvents().LogAppEvent("level_start", i, {});
        Services::Haptic().Pulse(HapticKind::LightImpact);
    }

    EXPECT_EQ(host.Calls().size(), RecordingHost::kKeptCalls);
    EXPECT_EQ(host.CallLog().Total(), 2u * many);
    EXPECT_EQ(host.CallCount("KochavaEvent"), many) << "counted, kept or not";
    // The last round asks the flag after the call, so the newest entry is the flag and the one
    // before it is the call with number many - 1.
    EXPECT_EQ(host.Calls().back(), (HostCall{"IsNetworkActive", {}}));
    EXPECT_EQ(host.Calls()[host.Calls().size() - 2],
              (HostCall{"KochavaEvent", {std::to_string(many - 1)}}));
    EXPECT_EQ(analytics.Reports().size(), engine::kKeptReports);
    // The newest value is still there, so it is the oldest reports that are dropped.
    EXPECT_EQ(analytics.Reports().back().value, many - 1);
    EXPECT_EQ(analytics.ReportLog().Total(), static_cast<size_t>(many));
    EXPECT_EQ(appEvents.Reports().size(), engine::kKeptReports);
    EXPECT_EQ(appEvents.ReportLog().Total(), static_cast<size_t>(many));
    EXPECT_EQ(haptics.Pulses().size(), engine::kKeptReports);
    EXPECT_EQ(haptics.PulseLog().Total(), static_cast<size_t>(many));
}

TEST_F(HostTest, AppEventLoggerStartsAtOnceOrFailsAsTold) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "succeeds" : "fails");
        // Gives a logger that has not been initialized. It must come before the reference is
        // taken, because it replaces the sink.
        Services::Reset();
        auto& logger = dynamic_cast<engine::RecordingAppEvents&>(Services::AppEvents());
        // Has to be set before Initialize, which settles the result at once.
        logger.SetInitializeSucceeds(succeeds);
        EXPECT_FALSE(logger.IsInitialized());
        EXPECT_FALSE(logger.ShowGame(true)) << "no callback before Initialize";

        std::vector<std::string> seen;
        // Both callbacks refer to locals of this round, and the logger keeps the second for
        // ShowGame, so ShowGame must not be called on it after the round ends.
        logger.Initialize(
            [&] { seen.push_back(logger.IsInitialized() ? "done:ready" : "done:not ready"); },
            [&](bool isGameShown) { seen.push_back(isGameShown ? "shown" : "covered"); });
        EXPECT_EQ(logger.IsInitialized(), succeeds);
        // Works after a failed start too: what counts is that Initialize handed over a callback,
        // not that it succeeded.
        EXPECT_TRUE(logger.ShowGame(false));
        EXPECT_TRUE(logger.ShowGame(true));

        // The first callback ran once, also on failure, and already saw the final state. The other
        // two entries follow the order of the ShowGame calls.
        EXPECT_THAT(seen,
                    ElementsAre(succeeds ? "done:ready" : "done:not ready", "covered", "shown"));
    }
}

TEST_F(HostTest, ResetInstallsFreshSinksWithoutTheEventLog) {
    const fs::path file = dir / "events.jsonl";
    Services::SetEventLog(std::make_shared<EventLog>(file));
    Services::Haptic().Pulse(HapticKind::MediumImpact);
    // Shows that the log was really connected, otherwise the unchanged count after the reset would
    // prove nothing.
    ASSERT_EQ(ReadLines(file).size(), 1u);

    Services::Reset();
    Services::Haptic().Pulse(HapticKind::LightImpact);
    EXPECT_EQ(ReadLines(file).size(), 1u) << "the fresh sink writes to no log";
    // Only the second pulse is here; the first stayed with the sink that was replaced.
    EXPECT_THAT(dynamic_cast<engine::RecordingHaptics&>(Services::Haptic()).Pulses(),
                ElementsAre(HapticKind::LightImpact));
}

}  // namespace
