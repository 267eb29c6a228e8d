// Advertisement pacing and callbacks through the host, and the events sent to the host's log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>

#include "engine/core/world.h"
#include "engine/host/recording_services.h"
#include "engine/host/services.h"
#include "game/core/ads_manager.h"
#include "game/core/player_data.h"
#include "support/game_test.h"

namespace {

using inkhold::AdsManager;
using inkhold::PlayerData;

class AdsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The object's name is part of the contract: the answers expected below are addressed to
        // "AdsManager" and to the method named with them.
        ads = engine::World::Get().CreateObject("AdsManager").AddComponent<AdsManager>();
        Host().ExpectAnswer("ShowInterstitialVideo", "AdsManager", "OnInterstitialFinish");
        Host().ExpectAnswer("ShowRewardVideo", "AdsManager", "OnRewardVideoFinish");
    }
    AdsManager* ads = nullptr;
    int finished = 0;
    // The callback holds the fixture's pointer and adds to one shared count, so a test can tell by
    // the number how many requests have finished.
    std::function<void()> Count() {
        return [this] { ++finished; };
    }
};

TEST_F(AdsTest, CreatedManagerIsTheInstanceAndSurvivesScenes) {
    EXPECT_EQ(AdsManager::Instance.get(), ads);
    EXPECT_TRUE(ads->Owner().IsPersistent());
}

// Five requests are more than the three that lead to a showing from level 3 on. Each one still
// calls back at once, so the game goes on, and the counter stays at 0.
TEST_F(AdsTest, ProtectedLevelsNeverShowAndKeepTheCounter) {
    PlayerData::Instance().SetCurLevel(2);
    for (int i = 0; i < 5; ++i) {
        ads->ShowInterstitial(Count());
    }
    EXPECT_EQ(finished, 5);
    EXPECT_EQ(ads->InterstitialCount(), 0);
    EXPECT_EQ(Host().CallCount("ShowInterstitialVideo"), 0);
}

// The counter goes 0, 1, 2 while the callbacks run at once. The third request sets it back to 0
// when the host is asked, not when the host answers, and its callback is held until then.
TEST_F(AdsTest, FromLevelThreeTwoPassThenOneIsShown) {
    PlayerData::Instance().SetCurLevel(3);
    Host().SetFlag("HasInterstitialVideo", true);
    ads->ShowInterstitial(Count());
    ads->ShowInterstitial(Count());
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(ads->InterstitialCount(), 2);
    ads->ShowInterstitial(Count());
    EXPECT_EQ(finished, 2);  // waits for the host
    EXPECT_EQ(ads->InterstitialCount(), 0);
    EXPECT_EQ(Host().CallCount("ShowInterstitialVideo"), 1);
    ASSERT_TRUE(Host().AnswerPending("ShowInterstitialVideo"));
    Step();
    EXPECT_EQ(finished, 3);
    // The callback is used up by the first report; were it kept, the count would reach 4.
    ads->OnInterstitialFinish();  // a stray report does nothing
    EXPECT_EQ(finished, 3);
}

TEST_F(AdsTest, SecondRewardRequestReplacesTheFirstCallback) {
    std::vector<std::string> results;
    ads->ShowRewardVideo([&](const std::string& r) { results.push_back("first " + r); });
    ads->ShowRewardVideo([&](const std::string& r) { results.push_back("second " + r); });
    // The first answer goes to the callback stored last, and that uses it up, so the second answer
    // finds nobody. The first callback is dropped without ever being called.
    Host().AnswerPending("ShowRewardVideo", "1");
    Host().AnswerPending("ShowRewardVideo", "2");
    Step();
    EXPECT_THAT(results, testing::ElementsAre("second 1"));
}

struct FailureCase {
    bool online;
    bool loadFailed;
    const char* reason;  // empty: nothing reported
};

class AdsFailureTest : public AdsTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(AdsFailureTest, MissingInterstitialIsReportedWithItsReason) {
    // The level has to be past the protected ones, and its number comes back as text in both
    // reports below.
    PlayerData::Instance().SetCurLevel(7);
    Host().SetFlag("HasInterstitialVideo", false);
    Host().SetFlag("IsNetworkActive", GetParam().online);
    Host().SetFlag("IsInterstitialFailed", GetParam().loadFailed);
    // Only the third request gets as far as the host, so one failure is reported and not three.
    for (int i = 0; i < 3; ++i) {
        ads->ShowInterstitial(Count());
    }
    EXPECT_EQ(Host().CallCount("ShowInterstitialVideo"), 1);  // asked to show all the same
    // A cast to a reference throws when the service is not the recording one, so a wrong setup
    // fails the test here.
    auto& appEvents = dynamic_cast<engine::RecordingAppEvents&>(engine::Services::AppEvents());
    int kochava = Host().CallCount("KochavaEvent");
    if (std::string(GetParam().reason).empty()) {
        EXPECT_EQ(kochava, 0);
        EXPECT_TRUE(appEvents.Reports().empty());
        return;
    }
    // Fatal, because the search below is dereferenced without a check; one recorded call
    // guarantees that it finds something.
    ASSERT_EQ(kochava, 1);
    auto call = std::find_if(Host().Calls().begin(), Host().Calls().end(),
                             [](const engine::HostCall& c) { return c.method == "KochavaEvent"; });
    EXPECT_THAT(call->args, testing::ElementsAre("interstitial_failed", "7", GetParam().reason));
    ASSERT_EQ(appEvents.Reports().size(), 1u);
    EXPECT_EQ(appEvents.Reports()[0].name, "interstitial_failed");
    // The host gets the level and the reason as bare arguments in order, while the app event
    // carries the same two values under keys that begin with the event's name.
    EXPECT_THAT(
        appEvents.Reports()[0].parameters,
        testing::ElementsAre(testing::Pair("interstitial_failed_level", "7"),
                             testing::Pair("interstitial_failed_reason", GetParam().reason)));
}

// Offline gives the network as the reason, and online with a failed load gives the load. Online
// with no failure, the missing advertisement is not reported at all.
INSTANTIATE_TEST_SUITE_P(Cases, AdsFailureTest,
                         testing::Values(FailureCase{false, false, "network_issue"},
                                         FailureCase{true, true, "ads_load_failed"},
                                         FailureCase{true, false, ""}));

}  // namespace
