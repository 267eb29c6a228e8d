// Whatever the host answers, or fails to: answers that are not whole numbers, empty ones, answers
// that come twice or unasked, and a bridge that throws neither crash nor stall the game, and no
// reward is lost or paid twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host/host_bridge.h"
#include "engine/scene/scenes.h"
#include "game/core/ads_manager.h"
#include "game/core/config.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "support/screens_test.h"

namespace {

using inkhold::UIManager;

class ThrowingHost : public engine::HostBridge {
public:
    void Call(std::string_view method, const std::vector<std::string>&) override {
        calls.emplace_back(method);
        throw std::runtime_error("the host is gone: " + std::string(method));
    }
    bool CallFlag(std::string_view, const std::vector<std::string>&) override {
        throw std::runtime_error("the host is gone");
    }
    std::vector<std::string> calls;
};

class HostAnswersTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        player().SetDiamond(500);
    }
    static void Answer(const std::string& text) {
        engine::Host::PostMessage("AdsManager", "OnRewardVideoFinish", text);
    }
    ThrowingHost& UseThrowingHost() {
        auto owned = std::make_unique<ThrowingHost>();
        ThrowingHost& host = *owned;
        engine::Host::UseBridge(std::move(owned));
        return host;
    }
};

class BadRewardAnswerTest : public HostAnswersTest,
                            public testing::WithParamInterface<const char*> {};

TEST_P(BadRewardAnswerTest, GrantsNoFreeUpgradeAndTheNextGoodAnswerStillPays) {
    player().SetDiamond(10);  // too few to pay: the free upgrades are offered
    engine::Object& main = Screen("MainUI");
    ClickPath(main, "UnitPanel/UnitFreeBtn");
    ASSERT_TRUE(Host().AnswerPending("ShowRewardVideo", GetParam()));
    Step(2);
    EXPECT_EQ(player().UnitLevel(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "rewarded advertisement result"), 1);
    ClickPath(main, "UnitPanel/UnitFreeBtn");
    ASSERT_TRUE(Host().AnswerPending("ShowRewardVideo", "2"));
    Step();
    EXPECT_EQ(player().UnitLevel(), 2);
    EXPECT_EQ(player().Diamond(), 10);
}

INSTANTIATE_TEST_SUITE_P(Answers, BadRewardAnswerTest,
                         testing::Values("", " ", "lots", "2.5", "2x", "-3", "1e3", "99999999999",
                                         "\xff\xfe"));

TEST_F(HostAnswersTest, AnAnswerTwiceOrUnaskedPaysOnce) {
    player().SetDiamond(10);
    engine::Object& main = Screen("MainUI");
    Answer("2");  // nothing asked yet
    Step();
    EXPECT_EQ(player().InkLevel(), 1);
    ClickPath(main, "InkPanel/InkFreeBtn");
    Answer("2");
    Answer("2");
    Step();
    Answer("2");
    Step();
    EXPECT_EQ(player().InkLevel(), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "with no request waiting"), 3);
}

TEST_F(HostAnswersTest, TheWinRewardIsPaidOnceAndNeverWrapsRound) {
    player().SetDiamond(INT32_MAX - 50);
    engine::Object& win = Screen("WinUI");
    ClickPath(win, "Panel/AdsBtn");
    Answer("2147483647");
    Answer("2");
    Step(2);
    EXPECT_EQ(player().Diamond(), INT32_MAX);
    EXPECT_EQ(player().CurLevel(), 2);
    EXPECT_FALSE(UIManager::Instance().IsUIOpened("WinUI"));
}

TEST_F(HostAnswersTest, NegativeWinMultipleCountsAsNothingOnTop) {
    engine::Object& win = Screen("WinUI");
    ClickPath(win, "Panel/AdsBtn");
    Answer("-5");
    Step();
    EXPECT_EQ(player().Diamond(), 600);  // level 1 pays 100
    EXPECT_EQ(player().CurLevel(), 2);
}

TEST_F(HostAnswersTest, AFailedInterstitialLetsTheWinScreenGoOn) {
    player().SetCurLevel(3);  // past the protected levels; levels 3 and 5 pay 140 and 180
    ThrowingHost& host = UseThrowingHost();
    for (int win = 0; win < 3; ++win) {  // the third one asks the host for an interstitial
        engine::Object& screen = Screen("WinUI");
        ClickPath(screen, "Panel/NextBtn");
        Step(3);
        EXPECT_FALSE(UIManager::Instance().IsUIOpened("WinUI")) << "win " << win;
    }
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ShowInterstitialVideo"), 1);
    EXPECT_EQ(player().CurLevel(), 6);
    EXPECT_EQ(player().Diamond(), 500 + 140 + 180);  // level 4 pays what it earned: nothing
    EXPECT_GE(log.Count(engine::LogLevel::Error, "ShowInterstitialVideo"), 1);
}

TEST_F(HostAnswersTest, AFailedRewardRequestLeavesTheBaseRewardToTake) {
    engine::Object& win = Screen("WinUI");
    UseThrowingHost();
    ClickPath(win, "Panel/AdsBtn");
    Step(3);
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("WinUI"));
    // The failed request is not waiting any more: a stray answer pays nothing on top.
    Answer("5");
    Step();
    EXPECT_EQ(player().Diamond(), 500);
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("WinUI"));
    ClickPath(win, "Panel/NextBtn");
    Step();
    EXPECT_EQ(player().Diamond(), 600);
    EXPECT_EQ(player().CurLevel(), 2);
}

}  // namespace
