// The desktop host: simulated advertisements on screen (real-time countdown, click, skip), one
// answer per request whatever happens to the overlay, flags and timings from its settings file,
// and the event log of its calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/host/ad_overlay.h"
#include "engine/host/desktop_host.h"
#include "engine/host/desktop_host_settings.h"
#include "engine/host/event_log.h"
#include "engine/host/host_bridge.h"
#include "engine/host/recording_host.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"
#include "support/ui_driver.h"

namespace {

using engine::DesktopHost;
using engine::DesktopHostSettings;
using engine::EventLog;
using engine::LogLevel;
using engine::Object;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Host = engine::Host;
namespace fs = std::filesystem;
namespace ui = testing_support::ui;

// One message from the host to a scene object. The comparison lets whole lists of answers be
// matched at once, order and number included, and the printing makes a failed match readable.
struct Answer {
    std::string objectName;
    std::string method;
    std::string text;
    bool operator==(const Answer&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Answer& a) {
        return out << a.objectName << "." << a.method << "(\"" << a.text << "\")";
    }
};
// The object name in these three is the default from the host's settings, so they fit hosts that
// leave that setting alone. An interstitial carries no result, while a reward says 1 for skipped
// and 2 for watched.
const Answer kInterstitialDone{"AdsManager", "OnInterstitialFinish", ""};
const Answer kRewardSkipped{"AdsManager", "OnRewardVideoFinish", "1"};
const Answer kRewardWatched{"AdsManager", "OnRewardVideoFinish", "2"};

// A corner of the screen: on the backdrop, far from the card and its button.
constexpr Vec2 kCorner{40, 40};

// Answers are collected in a list instead of going to scene objects, and a button fills the screen
// beneath the advertisement. Each test can then check two things: what the game was told, and
// whether a click got through to it.
class DesktopHostTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Ui::Install();
        EngineTest::SetUp();
        ListenForAnswers();
        // The game's screen under any advertisement: one button over all of it.
        Object& canvas = ui::MakeCanvas("GameCanvas", 100);
        // The button has the size of the default screen, so a click anywhere that the overlay lets
        // through raises the count.
        Object& play = ui::MakeRect("Play", canvas, {}, {1080, 1920});
        play.AddComponent<engine::Image>();
        play.AddComponent<engine::Button>()->onClick.AddListener([this] { ++gameClicks; });
    }

    void ListenForAnswers() {
        // The listener refers to this fixture and appends each answer as it is posted, so the list
        // also keeps the order in which answers came.
        Host::SetMessagePoster(
            [this](std::string objectName, std::string method, std::string text) {
                answers.push_back({std::move(objectName), std::move(method), std::move(text)});
            });
    }

    // The reference is taken before ownership passes to the bridge. It holds until another host is
    // installed, so a test that calls this in a loop must use the latest one.
    DesktopHost& UseHost(DesktopHostSettings settings = {},
                         std::shared_ptr<EventLog> eventLog = nullptr) {
        auto host = std::make_unique<DesktopHost>(std::move(settings), std::move(eventLog));
        DesktopHost& installed = *host;
        Host::UseBridge(std::move(host));
        return installed;
    }

    // A missing line gives a marker text, so the expectation fails with something readable. A line
    // that does exist must carry a text component.
    static std::string Countdown(const Object& overlay) {
        Object* line = ui::Find(overlay, "Card/Countdown");
        return line ? line->GetComponent<engine::Text>()->text : "<none>";
    }

    std::vector<Answer> answers;
    int gameClicks = 0;
};

// [SECTION] Interstitials

TEST_F(DesktopHostTest, InterstitialCountsDownInRealTimeAndAnswersOnceWhenItsSecondsRunOut) {
    DesktopHost& host = UseHost();
    // Game time stands still from here on, so a countdown that used scaled time would stay at 3
    // and no answer would come.
    engine::Time::SetTimeScale(0);  // the game pauses while an advertisement shows
    Host::Call("ShowInterstitialVideo");
    Object* overlay = host.ShowingOverlay();
    ASSERT_NE(overlay, nullptr);
    // The plain pointer must not be used after the overlay closes. The handle can still be asked
    // whether the object is alive.
    const engine::Ref<Object> shown = overlay;
    EXPECT_TRUE(overlay->IsPersistent());
    EXPECT_EQ(overlay->GetComponent<engine::Canvas>()->sortingOrder,
              engine::kAdOverlaySortingOrder);
    EXPECT_EQ(Countdown(*overlay), "Closes in 3\u2026");

    StepSeconds(1);
    EXPECT_EQ(Countdown(*overlay), "Closes in 2\u2026");
    // This brings the total to 2.9 of the 3 seconds, with no answer yet. The next 0.2 pass the
    // end, so the answer is pinned between 2.9 and 3.1 seconds.
    StepSeconds(1.9);
    EXPECT_THAT(answers, IsEmpty());
    StepSeconds(0.2);
    EXPECT_THAT(answers, ElementsAre(kInterstitialDone));
    EXPECT_EQ(host.ShowingOverlay(), nullptr);
    EXPECT_FALSE(shown.alive()) << "its objects leave the world with the frame it closed in";

    ui::ClickAt(kCorner);
    EXPECT_EQ(gameClicks, 1) << "once closed, the pointer is the game's again";
    // Longer than a full countdown, so a timer left running would show up as a second answer.
    StepSeconds(4);
    EXPECT_THAT(answers, ElementsAre(kInterstitialDone));
}

// The same corner is clicked twice. The first click closes the advertisement and must not count
// for the game as well; the second finds nothing in the way and reaches the button.
TEST_F(DesktopHostTest, AClickAnywhereClosesAnInterstitialOnceAndNeverReachesTheGame) {
    DesktopHost& host = UseHost();
    Host::Call("ShowInterstitialVideo");
    Step();
    ASSERT_NE(host.ShowingOverlay(), nullptr);

    ui::ClickAt(kCorner);
    EXPECT_THAT(answers, ElementsAre(kInterstitialDone));
    EXPECT_EQ(gameClicks, 0) << "the overlay takes the pointer";
    EXPECT_EQ(host.ShowingOverlay(), nullptr);

    ui::ClickAt(kCorner);
    StepSeconds(4);
    EXPECT_EQ(gameClicks, 1);
    EXPECT_THAT(answers, ElementsAre(kInterstitialDone))
        << "neither a click after closing nor the countdown answers again";
}

// [SECTION] Rewards

TEST_F(DesktopHostTest, RewardAnswersTwoWhenWatchedToTheEndAndOneWhenSkipped) {
    struct Case {
        const char* name;
        bool skip;
        Answer expected;
    };
    for (const Case& c :
         {Case{"watched", false, kRewardWatched}, Case{"skipped", true, kRewardSkipped}}) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by both cases, so answers and clicks from the first must be
        // cleared before the second.
        answers.clear();
        gameClicks = 0;
        DesktopHost& host = UseHost();
        Host::Call("ShowRewardVideo");
        Object* overlay = host.ShowingOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(Countdown(*overlay), "Reward in 5\u2026");

        // The same click would close an interstitial. Here it is swallowed, and the reward goes on
        // counting.
        ui::ClickAt(kCorner);
        EXPECT_EQ(gameClicks, 0) << "the backdrop holds the pointer";
        EXPECT_THAT(answers, IsEmpty()) << "only Skip ends a reward early";

        if (c.skip) {
            ui::Click(*overlay, "Card/Skip");
        } else {
            // Stopping at 4.8 of the 5 seconds leaves a margin for any time the click above took.
            // The further 0.3 then passes the end for certain.
            StepSeconds(4.8);
            EXPECT_THAT(answers, IsEmpty());
            StepSeconds(0.3);
        }
        EXPECT_THAT(answers, ElementsAre(c.expected));
        EXPECT_EQ(host.ShowingOverlay(), nullptr);
        StepSeconds(6);
        EXPECT_THAT(answers, ElementsAre(c.expected));
    }
}

// Requests of the same kind share one advertisement and get the same result, each with an answer
// of its own. A request of the other kind waits for its turn.
TEST_F(DesktopHostTest, RequestsWhileAnAdvertisementShowsAreEachAnsweredOnce) {
    DesktopHost& host = UseHost();
    Host::Call("ShowRewardVideo");
    Host::Call("ShowInterstitialVideo");
    Host::Call("ShowRewardVideo");  // a second tap on the same offer: no second advertisement
    Object* reward = host.ShowingOverlay();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Name(), "HostRewardAd");

    ui::Click(*reward, "Card/Skip");
    // Two reward requests, so two identical answers from a single Skip. The interstitial has not
    // been answered, because it is just about to be shown.
    EXPECT_THAT(answers, ElementsAre(kRewardSkipped, kRewardSkipped));
    Object* interstitial = host.ShowingOverlay();
    ASSERT_NE(interstitial, nullptr) << "the interstitial waited for the reward to close";
    EXPECT_EQ(interstitial->Name(), "HostInterstitialAd");
    // The waiting interstitial starts with its full 3 seconds: time spent behind the reward does
    // not count.
    EXPECT_EQ(Countdown(*interstitial), "Closes in 3\u2026");

    StepSeconds(3.1);
    EXPECT_THAT(answers, ElementsAre(kRewardSkipped, kRewardSkipped, kInterstitialDone));
    EXPECT_EQ(host.ShowingOverlay(), nullptr);
}

// [SECTION] Teardown

TEST_F(DesktopHostTest, ASceneLoadLeavesTheAdvertisementShowing) {
    WriteAsset("Scenes/Menu.json", R"({"objects": [{"name": "MenuThing"}]})");
    WriteAsset("Scenes/Battle.json", R"({"objects": [{"name": "LogicRoot"}]})");
    // A scene is made active first, so that the load below really replaces one.
    ASSERT_TRUE(engine::Scenes::LoadNow("Menu"));
    DesktopHost& host = UseHost();
    Host::Call("ShowRewardVideo");
    Step();

    // The load is carried out during the following step, and the overlay has to come through it
    // with its countdown still running.
    engine::Scenes::Load("Battle");
    Step();
    ASSERT_EQ(engine::Scenes::ActiveName(), "Battle");
    ASSERT_NE(host.ShowingOverlay(), nullptr);
    // Frames have already passed since the request, so 5 more seconds carry the reward past its
    // end.
    StepSeconds(5);
    EXPECT_THAT(answers, ElementsAre(kRewardWatched));
}

// The game may be paused until it hears back, so a request must be answered even when its overlay
// vanishes. A reward cut short counts as skipped, and the waiting interstitial is answered without
// being shown.
TEST_F(DesktopHostTest, AnOverlayDestroyedFromOutsideAnswersEveryPendingRequest) {
    DesktopHost& host = UseHost();
    Host::Call("ShowRewardVideo");
    Host::Call("ShowInterstitialVideo");
    Step();
    host.ShowingOverlay()->Destroy();
    EXPECT_THAT(answers, IsEmpty()) << "the objects leave at the end of the frame";

    Step();
    EXPECT_THAT(answers, ElementsAre(kRewardSkipped, kInterstitialDone));
    EXPECT_EQ(host.ShowingOverlay(), nullptr) << "the waiting interstitial is not shown";
    StepSeconds(6);
    EXPECT_EQ(answers.size(), 2u);
}

// Here the interstitial is showing and the reward is waiting, the reverse of the test before. The
// answers follow the order of the requests, and the reward that was not shown counts as skipped.
TEST_F(DesktopHostTest, ARunResetAnswersEveryPendingRequest) {
    UseHost();
    Host::Call("ShowInterstitialVideo");
    Host::Call("ShowRewardVideo");
    Step();

    engine::Runtime::ResetAll();
    EXPECT_THAT(answers, ElementsAre(kInterstitialDone, kRewardSkipped))
        << "answered while the world was taken apart, before the host itself was reset";
    EXPECT_EQ(engine::World::Get().ObjectCount(), 0u);
}

// [SECTION] Settings and flags

TEST_F(DesktopHostTest, FlagsAndUnavailableAdvertisementsFollowTheSettings) {
    struct Case {
        const char* name;
        DesktopHostSettings settings;
        bool interstitialShows;
        bool rewardShows;
    };
    // A lost network stops both kinds, while a failed or absent interstitial leaves rewards alone.
    // The last case also turns interstitials off, so that an answer comes at once and its
    // different target object can be checked.
    const Case cases[] = {
        {"defaults", {}, true, true},
        {"no interstitial", {.hasInterstitialVideo = false}, false, true},
        {"network down", {.isNetworkActive = false}, false, false},
        {"interstitial failed", {.isInterstitialFailed = true}, false, true},
        {"answers elsewhere", {.hasInterstitialVideo = false, .answerObject = "Ads"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        DesktopHost& host = UseHost(c.settings);
        // Each flag repeats its own setting and is not combined with the others: with the network
        // down, the host still says that it has an interstitial, although none will show.
        EXPECT_EQ(Host::CallFlag("HasInterstitialVideo"), c.settings.hasInterstitialVideo);
        EXPECT_EQ(Host::CallFlag("IsNetworkActive"), c.settings.isNetworkActive);
        EXPECT_EQ(Host::CallFlag("IsInterstitialFailed"), c.settings.isInterstitialFailed);
        EXPECT_FALSE(Host::CallFlag("IsRewardVideoReady")) << "an unknown flag answers false";

        Host::Call("ShowInterstitialVideo");
        EXPECT_EQ(host.ShowingOverlay() != nullptr, c.interstitialShows);
        // No frame runs between the request and this check, so the answer must be posted within
        // the call itself.
        if (!c.interstitialShows) {
            EXPECT_THAT(answers,
                        ElementsAre(Answer{c.settings.answerObject, "OnInterstitialFinish", ""}))
                << "nothing to show: the game goes on at once";
        }
        // Lets an interstitial that did show run out, since the reward below would otherwise wait
        // behind it. Its answer is then cleared so that the list holds the reward's alone.
        StepSeconds(c.settings.interstitialSeconds + 0.1);
        answers.clear();

        Host::Call("ShowRewardVideo");
        EXPECT_EQ(host.ShowingOverlay() != nullptr, c.rewardShows);
        // This constant names the default object, which suits the one case without rewards. A new
        // case that combines no rewards with another answer object would need its own expected
        // answer.
        if (!c.rewardShows) {
            EXPECT_THAT(answers, ElementsAre(kRewardSkipped));
        }
        StepSeconds(c.settings.rewardSeconds + 0.1);
    }
}

// Each entry is judged by itself: a bad one is reported and keeps its default, while good ones
// beside it still apply. A file that cannot be read as an object gives all the defaults and one
// error, and a missing file is no error at all.
TEST_F(DesktopHostTest, TheSettingsFileKeepsTheDefaultForWhatItCannotGive) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        DesktopHostSettings expected;
        std::vector<std::string> errors;  // each names the file too
    };
    // The complete case lists its expected values by position, so it depends on the order of the
    // members in the settings. Zero seconds is accepted there, while -2 is refused in the last
    // case.
    const Case cases[] = {
        {"missing", nullptr, {}, {}},
        {"complete",
         R"({"HasInterstitialVideo": false, "IsNetworkActive": false, "IsInterstitialFailed": true,
             "InterstitialSeconds": 1.5, "RewardSeconds": 0, "AnswerObject": "Ads"})",
         {false, false, true, 1.5, 0, "Ads"},
         {}},
        {"damaged", R"({"HasInterstitialVideo": fals)", {}, {"line 1"}},
        {"not an object", R"([true])", {}, {"expected an object"}},
        {"bad entries",
         R"({"HasInterstitialVideo": "no", "IsNetworkActive": false, "RewardSeconds": -2,
             "InterstitialSeconds": "3", "AnswerObject": "", "Volume": 1})",
         {.isNetworkActive = false},
         {"/HasInterstitialVideo: expected true or false, found a string",
          "/RewardSeconds: expected seconds of at least 0, found -2",
          "/InterstitialSeconds: expected seconds of at least 0, found a string",
          "/AnswerObject: expected the name of a scene object, found an empty name",
          "/Volume: unknown setting"}},
    };
    const fs::path file = UseScratchAssets() / engine::kDesktopHostSettingsFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the file of the previous case. Removing one that does not exist is not an
        // error, so the first case passes here too.
        fs::remove(file);
        if (c.text != nullptr) {
            // The stream is a temporary, so the file is written out and closed at the end of this
            // statement, before it is loaded.
            std::ofstream(file) << c.text;
        }
        log.Clear();
        DesktopHostSettings loaded = engine::LoadDesktopHostSettings(file);

        EXPECT_EQ(loaded, c.expected);
        // An empty text matches every error, which makes this the total. Together with the checks
        // below it rules out unexpected errors, repeated ones, and errors that do not name the
        // file.
        EXPECT_EQ(log.Count(LogLevel::Error, ""), static_cast<int>(c.errors.size()));
        for (const std::string& error : c.errors) {
            EXPECT_EQ(log.Count(LogLevel::Error, error), 1) << error;
        }
        EXPECT_EQ(log.Count(LogLevel::Error, file.string()), static_cast<int>(c.errors.size()));

        // The loaded values are followed through to a running host, so that the flags the game
        // asks for are shown to come from the file.
        UseHost(loaded);
        EXPECT_EQ(Host::CallFlag("HasInterstitialVideo"), c.expected.hasInterstitialVideo);
        EXPECT_EQ(Host::CallFlag("IsNetworkActive"), c.expected.isNetworkActive);
    }
}

// [SECTION] Event log

TEST_F(DesktopHostTest, CallsFlagsAndAnswersLandInTheEventLogAsTheRecordingHostWritesThem) {
    const fs::path dir = UseScratchAssets();
    UseHost({}, std::make_shared<EventLog>(dir / "desktop.jsonl"));
    Host::Call("KochavaEvent", {"level_complete", "level", "4"});
    Host::CallFlag("IsNetworkActive");
    Host::Call("ShowInterstitialVideo");
    StepSeconds(3.1);

    // A file that cannot be opened gives an empty list, which then fails the comparison instead of
    // stopping the test here.
    auto readLines = [](const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    };
    // Read while the host is still installed and holding its log, so each event must reach the
    // file when it happens and not when the log is closed.
    const std::vector<std::string> lines = readLines(dir / "desktop.jsonl");
    EXPECT_THAT(
        lines,
        ElementsAre(
            R"({"service":"host","kind":"call","method":"KochavaEvent","args":["level_complete","level","4"]})",
            R"({"service":"host","kind":"flag","method":"IsNetworkActive","args":[],"answer":true})",
            R"({"service":"host","kind":"call","method":"ShowInterstitialVideo","args":[]})",
            R"({"service":"host","kind":"answer","object":"AdsManager","method":"OnInterstitialFinish","text":""})"));

    // This host is called directly and not installed, so the same call goes through its own log
    // alone. Its line must equal the desktop host's first line character for character, which lets
    // one reader handle both logs.
    engine::RecordingHost recording(std::make_shared<EventLog>(dir / "recording.jsonl"));
    recording.Call("KochavaEvent", {"level_complete", "level", "4"});
    // Taking the first of an empty list would be undefined, so the test stops here if nothing was
    // read.
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(readLines(dir / "recording.jsonl"), ElementsAre(lines.front()));
}

}  // namespace
