// The player's progress over stored settings and the four content tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/prefs/prefs.h"
#include "game/core/config.h"
#include "game/core/player_data.h"
#include "game/core/table_check.h"
#include "support/game_test.h"

namespace {

using inkhold::Config;
using inkhold::PlayerData;

class ProgressTest : public testing_support::GameTest {};

TEST_F(ProgressTest, FirstRunDefaultsAndWritesVisibleAtOnce) {
    PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(p.CurLevel(), 1);
    EXPECT_EQ(p.Diamond(), 500);
    EXPECT_EQ(p.InkLevel(), 1);
    EXPECT_EQ(p.UnitLevel(), 1);
    p.SetDiamond(p.Diamond() - 120);
    p.SetCurLevel(p.CurLevel() + 1);
    EXPECT_EQ(p.Diamond(), 380);
    EXPECT_EQ(p.CurLevel(), 2);
    EXPECT_EQ(engine::Prefs::GetInt("Diamond"), 380);  // written through at once
}

class TablesTest : public testing_support::GameTest {
protected:
    void WriteTables(const std::string& level, const std::string& unitData = kUnitData,
                     const std::string& ink = kInk, const std::string& inkCost = kInkCost) {
        WriteAsset("Resources/Configs/Level.json", level);
        WriteAsset("Resources/Configs/UnitData.json", unitData);
        WriteAsset("Resources/Configs/Ink.json", ink);
        WriteAsset("Resources/Configs/InkCost.json", inkCost);
    }
    static constexpr const char* kUnitData =
        R"([{"Level": 2, "CastleHP": 1200}, {"Level": 1, "CastleHP": 1000}, {"Level": "3"},
            {"Level": 4}, {"Level": 5, "CastleHP": " 2000 "}])";
    static constexpr const char* kInk = R"([{"Level": 1, "Max": "100"}])";
    static constexpr const char* kInkCost = R"([{"UnitType": "Knight", "Cost": 5}])";
};

TEST_F(TablesTest, LooksUpByTextFormOfKeysInAnyOrder) {
    WriteTables(R"([{"Level": 3, "UnitTypeSelection": "0,,2,"}, {"Level": "1"}])");
    Config& c = Config::Instance();
    c.LoadAll();
    ASSERT_NE(c.GetLevelData("3"), nullptr);
    ASSERT_NE(c.GetLevelData("1"), nullptr);
    EXPECT_EQ(c.GetLevelData("2"), nullptr);
    EXPECT_EQ(c.GetUnitMaxLevel(), 5);
    EXPECT_EQ(c.GetUnitData("5")->Int("CastleHP"), 2000);
    EXPECT_EQ(c.GetUnitData("2")->Int("CastleHP"), 1200);
    EXPECT_EQ(c.GetInkConfig("1")->Int("Max"), 100);
    EXPECT_EQ(c.GetInkCost("Knight"), 5);
    EXPECT_EQ(c.GetInkCost("Castle"), -1);
}

TEST_F(TablesTest, DuplicateKeyStopsTheLoadAndTheTablesAfterIt) {
    WriteTables(R"([{"Level": 1}, {"Level": "1"}])");
    Config& c = Config::Instance();
    try {
        c.LoadAll();
        FAIL() << "a duplicate key must stop the load";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Configs/Level.json: record 1: duplicate key"));
    }
    EXPECT_NE(c.GetLevelData("1"), nullptr);  // the records before it stay
    EXPECT_EQ(c.GetUnitMaxLevel(), 0);        // the later tables were not loaded
    EXPECT_EQ(c.GetInkConfig("1"), nullptr);
}

struct BadTable {
    const char* levelTable;
    const char* message;
};

class BadTableTest : public TablesTest, public testing::WithParamInterface<BadTable> {};

TEST_P(BadTableTest, ErrorNamesTableRecordAndField) {
    WriteTables(GetParam().levelTable);
    try {
        Config::Instance().LoadAll();
        const inkhold::JsonRecord* r = Config::Instance().GetLevelData("1");
        ASSERT_NE(r, nullptr);
        r->Int("Gold");
        FAIL() << "expected an authoring error";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTableTest,
    testing::Values(BadTable{R"({"Level": 1})", "Configs/Level.json: expected a list of records"},
                    BadTable{R"([1, 2])", "Configs/Level.json: record #1: expected an object"},
                    BadTable{R"([{"Scene": "Scene1"}])", "record #1, field \"Level\": missing"},
                    BadTable{R"([{"Level": 1}])", "record 1, field \"Gold\": missing"},
                    BadTable{R"([{"Level": 1, "Gold": "lots"}])",
                             "record 1, field \"Gold\": not an integer"},
                    BadTable{R"([{"Level": 1, "Gold": 1.5}])", "field \"Gold\": has no text form"},
                    BadTable{R"([{"Level": 1,}])", "Configs/Level.json: line 1"}));

TEST_F(TablesTest, MissingTableIsAnError) {
    UseScratchAssets();
    EXPECT_THROW(Config::Instance().LoadAll(), engine::ContentError);
}

TEST_F(TablesTest, LevelsPastTheTableCycleThroughTheLastBlockOfTen) {
    Config& c = Config::Instance();
    c.LoadAll();  // the shipped tables: 20 levels
    struct Case {
        int level;
        int plays;
    };
    for (Case k :
         {Case{1, 1}, Case{20, 20}, Case{21, 11}, Case{30, 20}, Case{31, 11}, Case{55, 15}}) {
        EXPECT_EQ(c.PlayableLevel(k.level), k.plays) << k.level;
        EXPECT_EQ(c.RequirePlayableLevelData(k.level).Int("Level"), k.plays);
    }
}

TEST_F(TablesTest, ShippedTablesPassTheContentCheck) {
    EXPECT_THAT(inkhold::CheckTables(), testing::IsEmpty());
}

}  // namespace
