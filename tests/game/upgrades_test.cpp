// The four upgrades of GameManager: paying with diamonds, the highest level, the free upgrades,
// the three reports of each raise, and the purchase as one save of the stored settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/error.h"
#include "engine/host/recording_services.h"
#include "engine/host/services.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "game/core/config.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "support/game_test.h"

namespace {

using inkhold::GameManager;
using inkhold::PlayerData;

// Prices by level, the same in both tables: level 4 is the highest.
constexpr const char* kPricedLevels = R"([
  {"Level": 1, "UpgradeCost": 100},
  {"Level": 2, "UpgradeCost": 0},
  {"Level": 3, "UpgradeCost": 50},
  {"Level": 4, "UpgradeCost": -1}
])";

// One of the two progress values with its paid and free upgrade.
struct Track {
    // Names the test instance and, with "Level" appended, forms the stored key, such as
    // "UnitLevel".
    const char* name;
    // Pointers to members let one test body drive either progress value through the GameManager
    // and PlayerData instances.
    void (GameManager::*upgrade)();
    void (GameManager::*upgradeFree)();
    int (PlayerData::*level)() const;
    void (PlayerData::*setLevel)(int);
    const char* paidEvent;
    const char* freeEvent;
};

const Track kTracks[] = {
    {"Unit", &GameManager::UpgradeUnit, &GameManager::UpgradeUnitFree, &PlayerData::UnitLevel,
     &PlayerData::SetUnitLevel, "upgrade_soldier", "upgrade_soldier_free"},
    {"Ink", &GameManager::UpgradeInk, &GameManager::UpgradeInkFree, &PlayerData::InkLevel,
     &PlayerData::SetInkLevel, "upgrade_ink", "upgrade_ink_free"},
};

// Each test runs once per track. Both tables hold the same prices, so the expected numbers hold
// for either.
class UpgradesTest : public testing_support::GameTest, public testing::WithParamInterface<Track> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Comes before the writes, so that the tables below land in the scratch assets and LoadAll
        // reads them from there.
        UseScratchAssets();
        WriteAsset("Resources/Configs/Level.json", R"([{"Level": 1}])");
        WriteAsset("Resources/Configs/UnitData.json", kPricedLevels);
        WriteAsset("Resources/Configs/Ink.json", kPricedLevels);
        WriteAsset("Resources/Configs/InkCost.json", R"([{"UnitType": "Knight", "Cost": 5}])");
        inkhold::Config::Instance().LoadAll();
    }

    // The parentheses around the member access are required, since a call binds tighter than the
    // .* operator.
    int Level() const { return (PlayerData::Instance().*GetParam().level)(); }
    // Writes the level and the diamonds directly, with no purchase, so a test can start at any
    // level, even one past the tables.
    void SetProgress(int level, int diamonds) {
        (PlayerData::Instance().*GetParam().setLevel)(level);
        PlayerData::Instance().SetDiamond(diamonds);
    }
    void Upgrade() { (GameManager::Instance().*GetParam().upgrade)(); }
    void UpgradeFree() { (GameManager::Instance().*GetParam().upgradeFree)(); }

    // Adds up all three channels, so zero proves that none of them was used. From the host only
    // KochavaEvent calls count.
    size_t ReportCount() {
        return AppEvents().Reports().size() + Host().CallCount("KochavaEvent") +
               Analytics().Reports().size();
    }
    // The three reports of one raise, each the last of its kind.
    void ExpectReported(const std::string& event, int level) {
        // The app event and the host call carry the level as text, while the analytics report
        // carries it as a number.
        const std::string text = std::to_string(level);
        ASSERT_FALSE(AppEvents().Reports().empty());
        const engine::AppEventReport& app = AppEvents().Reports().back();
        EXPECT_EQ(app.name, event);
        EXPECT_EQ(app.value, std::nullopt);
        EXPECT_THAT(app.parameters, testing::ElementsAre(testing::Pair(event, text)));
        ASSERT_FALSE(Host().Calls().empty());
        // Looks at the last host call of any kind, so the raise must not be followed by another
        // call to the host.
        EXPECT_EQ(Host().Calls().back().method, "KochavaEvent");
        EXPECT_THAT(Host().Calls().back().args, testing::ElementsAre(event, event, text));
        ASSERT_FALSE(Analytics().Reports().empty());
        engine::AnalyticsReport design{engine::AnalyticsReport::Kind::Design,
                                       engine::ProgressionStatus::Start, event, double(level)};
        EXPECT_EQ(Analytics().Reports().back(), design);
    }

    // The cast to a reference throws if the installed service is not the recording one.
    static engine::RecordingAppEvents& AppEvents() {
        return dynamic_cast<engine::RecordingAppEvents&>(engine::Services::AppEvents());
    }
    static engine::RecordingAnalytics& Analytics() {
        return dynamic_cast<engine::RecordingAnalytics&>(engine::Services::Analytics());
    }
};

// The price is read at the current level: level 3 costs 50, so 50 diamonds are just enough and 50
// - 50 leaves 0.
TEST_P(UpgradesTest, DiamondsEqualToThePriceBuyTheNextLevelAndReportIt) {
    SetProgress(3, 50);
    Upgrade();
    EXPECT_EQ(Level(), 4);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 0);
    ExpectReported(GetParam().paidEvent, 4);  // the level after the raise
}

TEST_P(UpgradesTest, APriceOfZeroRaisesTheLevelForNothing) {
    SetProgress(2, 7);
    Upgrade();
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 7);
    ExpectReported(GetParam().paidEvent, 3);
}

// Level 4 has the price -1, which any amount of diamonds would cover in a plain comparison, so it
// has to be recognised as the end before paying.
TEST_P(UpgradesTest, TheHighestLevelChangesNothingWhateverTheDiamonds) {
    SetProgress(4, 100000);
    Upgrade();
    EXPECT_EQ(Level(), 4);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 100000);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "already max level"), 1);
    EXPECT_EQ(ReportCount(), 0u);
}

// Level 1 costs 100, so 99 is one short. The silence sets this case apart from the highest level,
// which logs a line.
TEST_P(UpgradesTest, TooFewDiamondsChangeNothingAndSayNothing) {
    SetProgress(1, 99);
    Upgrade();
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 99);
    EXPECT_FALSE(log.Contains("already max level"));
    EXPECT_EQ(ReportCount(), 0u);
}

// Starts where the paid upgrade refuses, with no diamonds, and still goes from 4 to 5, a level the
// tables do not have.
TEST_P(UpgradesTest, TheFreeUpgradeIgnoresPriceAndHighestLevel) {
    SetProgress(4, 0);
    UpgradeFree();
    EXPECT_EQ(Level(), 5);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 0);
    ExpectReported(GetParam().freeEvent, 5);
}

TEST_P(UpgradesTest, APurchaseChargesAndRaisesInOneSave) {
    const std::string levelKey = std::string(GetParam().name) + "Level";
    // The starting values go straight into the new store, so no setter adds a save to the count.
    auto owned = std::make_unique<engine::MemoryPrefsStore>(
        std::map<std::string, int32_t>{{levelKey, 3}, {"Diamond", 80}});
    // Taken before ownership moves to Prefs, because the pointer is empty after the move and the
    // test still has to read the store.
    engine::MemoryPrefsStore& store = *owned;
    engine::Prefs::UseStore(std::move(owned));
    Upgrade();
    EXPECT_EQ(store.SaveCount(), 1);
    // The one save holds both changes, level 3 to 4 and 80 - 50 = 30 diamonds, so no stored state
    // has the charge without the raise.
    EXPECT_EQ(store.LastSaved(), (std::map<std::string, int32_t>{{levelKey, 4}, {"Diamond", 30}}));
    ExpectReported(GetParam().paidEvent, 4);
}

// One more than INT32_MAX would overflow, so the level stays where it is, yet the report is still
// sent with that level.
TEST_P(UpgradesTest, TheFreeUpgradeStopsAtTheLargestStoredNumber) {
    SetProgress(INT32_MAX, 0);
    UpgradeFree();
    EXPECT_EQ(Level(), INT32_MAX);
    ExpectReported(GetParam().freeEvent, INT32_MAX);
}

TEST_P(UpgradesTest, ALevelWithoutARecordIsAnAuthoringError) {
    // With 1000 diamonds the price cannot be the obstacle. The missing row must throw before
    // anything is charged or raised.
    SetProgress(5, 1000);  // past the tables, as a free upgrade at the top leaves it
    EXPECT_THROW(Upgrade(), engine::ContentError);
    EXPECT_EQ(Level(), 5);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 1000);
}

// The track's name becomes the suffix of each test, which gtest requires to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(BothTracks, UpgradesTest, testing::ValuesIn(kTracks),
                         [](const testing::TestParamInfo<Track>& info) { return info.param.name; });

}  // namespace
