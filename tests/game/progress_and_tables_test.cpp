// The player's progress over stored settings and the four content tables, and stored progress
// the tables cannot serve.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/prefs/file_prefs_store.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/boot.h"
#include "game/checks/table_check.h"
#include "game/core/config.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "support/game_test.h"

namespace {

using inkhold::Config;
using inkhold::PlayerData;

// Follows the player's numbers from storage to play: defaults and limits in PlayerData, the store
// behind Prefs with its fallback, and the content tables that Config reads. The last group joins
// the two, as GameManager's Init compares stored levels with what the tables offer and corrects
// those out of range. PlayerData, Config, Prefs and Log are reached through shared instances or
// static calls, so a test first puts its store or its asset files in place and then starts the
// code that reads them. Outcomes are read from the store, the files on disk and the captured log.
std::string readAll(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are, so contents can be compared byte for byte. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
    // Reads the stored number itself, past PlayerData, to show that the setter did not wait for a
    // later save.
    EXPECT_EQ(engine::Prefs::GetInt("Diamond"), 380);  // written through at once
}

TEST_F(ProgressTest, LevelsStopAtTheLargestStoredNumberInsteadOfWrapping) {
    PlayerData& p = PlayerData::Instance();
    // One below the limit, so the first advance still counts and the second has nowhere to go. A
    // plain + 1 there would overflow a signed integer, which C++ leaves undefined.
    p.SetCurLevel(INT32_MAX - 1);
    p.AdvanceLevel();
    EXPECT_EQ(p.CurLevel(), INT32_MAX);
    p.AdvanceLevel();  // a win at the largest level
    EXPECT_EQ(p.CurLevel(), INT32_MAX);
    p.SetInkLevel(INT32_MAX);
    p.RaiseInkLevel();
    p.SetUnitLevel(INT32_MAX);
    p.RaiseUnitLevel();
    EXPECT_EQ(p.InkLevel(), INT32_MAX);
    EXPECT_EQ(p.UnitLevel(), INT32_MAX);
}

TEST_F(ProgressTest, ARunFromMemoryIsNamedInTheEventLog) {
    const std::filesystem::path data = UseScratchAssets() / "data";
    // A directory in the file's place makes the store unusable on any platform, with no need to
    // change permissions. Boot is still expected to succeed, with progress held in memory.
    std::filesystem::create_directories(data / "prefs.json");  // there, but not a file
    engine::Runtime::BootOptions options;
    options.assetsRoot = INKHOLD_ASSETS_DIR;
    options.dataDirectory = data;
    engine::Runtime::BootReport report = engine::Runtime::Boot(options);
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "in memory only"), 1);
    std::string events = readAll(data / "events.jsonl");
    // Compares the whole first line, so this event has to be written before any other.
    EXPECT_EQ(events.substr(0, events.find('\n')),
              R"({"service":"prefs","kind":"memory_only","reason":")" +
                  (data / "prefs.json").string() + R"(: it is a directory, not a regular file"})");
}

// The debug log's lines (a line per blow in battle) are kept in the event log, whatever the
// console shows; the console minimum leaves them out of stderr only.
TEST_F(ProgressTest, DebugLogLinesGoToTheEventLog) {
    const std::filesystem::path data = UseScratchAssets() / "data";
    engine::Runtime::BootOptions options;
    options.assetsRoot = INKHOLD_ASSETS_DIR;
    options.dataDirectory = data;
    engine::Runtime::BootReport report = engine::Runtime::Boot(options);
    ASSERT_TRUE(report.ok) << report.error;
    engine::Log::SetConsoleEnabled(true);  // the fixture keeps the console quiet
    engine::Log::SetConsoleMinimum(engine::LogLevel::Warning);
    // Capturing starts after the console is set up and ends before it is set back, so the text
    // holds what these two log calls printed.
    testing::internal::CaptureStderr();
    engine::Log::Info("hit");
    engine::Log::Warning("a warning");
    const std::string console = testing::internal::GetCapturedStderr();
    // The log's settings are static and would carry over into later tests, so they are put back
    // before the checks.
    engine::Log::SetConsoleMinimum(engine::LogLevel::Info);
    engine::Log::SetConsoleEnabled(false);
    EXPECT_EQ(console.find("hit"), std::string::npos);
    EXPECT_NE(console.find("a warning"), std::string::npos);
    const std::string events = readAll(data / "events.jsonl");
    EXPECT_NE(events.find(R"({"service":"log","kind":"info","text":"hit"})"), std::string::npos);
    EXPECT_NE(events.find(R"({"service":"log","kind":"warning","text":"a warning"})"),
              std::string::npos);
}

class TablesTest : public testing_support::GameTest {
protected:
    // Writes all four tables because LoadAll reads them all and fails on a missing one. A test
    // passes the tables it cares about and leaves the rest to the defaults.
    void WriteTables(const std::string& level, const std::string& unitData = kUnitData,
                     const std::string& ink = kInk, const std::string& inkCost = kInkCost) {
        WriteAsset("Resources/Configs/Level.json", level);
        WriteAsset("Resources/Configs/UnitData.json", unitData);
        WriteAsset("Resources/Configs/Ink.json", ink);
        WriteAsset("Resources/Configs/InkCost.json", inkCost);
    }
    // Awkward on purpose: the levels are out of order, one key is text, one number is text with
    // spaces around it, and two records lack CastleHP. Levels 1 to 5 are all there, so the highest
    // unit level is 5. Tests below depend on that number.
    static constexpr const char* kUnitData =
        R"([{"Level": 2, "CastleHP": 1200}, {"Level": 1, "CastleHP": 1000}, {"Level": "3"},
            {"Level": 4}, {"Level": 5, "CastleHP": " 2000 "}])";
    static constexpr const char* kInk = R"([{"Level": 1, "Max": "100"}])";
    static constexpr const char* kInkCost = R"([{"UnitType": "Knight", "Cost": 5}])";
};

TEST_F(TablesTest, LooksUpByTextFormOfKeysInAnyOrder) {
    // One key is a number and the other is text, yet both are found by their text form. Level 2 is
    // left out to show that a missing record gives null.
    WriteTables(R"([{"Level": 3, "UnitTypeSelection": "0,,2,"}, {"Level": "1"}])");
    Config& c = Config::Instance();
    c.LoadAll();
    ASSERT_NE(c.GetLevelData("3"), nullptr);
    ASSERT_NE(c.GetLevelData("1"), nullptr);
    EXPECT_EQ(c.GetLevelData("2"), nullptr);
    EXPECT_EQ(c.GetUnitMaxLevel(), 5);
    // The stored text is " 2000 "; the spaces around it do not keep it from being read as a
    // number.
    EXPECT_EQ(c.GetUnitData("5")->Int("CastleHP"), 2000);
    EXPECT_EQ(c.GetUnitData("2")->Int("CastleHP"), 1200);
    EXPECT_EQ(c.GetInkConfig("1")->Int("Max"), 100);
    EXPECT_EQ(c.GetInkCost("Knight"), 5);
    // An unlisted unit costs -1, which cannot be confused with a real cost of 0.
    EXPECT_EQ(c.GetInkCost("Castle"), -1);
}

TEST_F(TablesTest, DuplicateKeyStopsTheLoadAndTheTablesAfterIt) {
    // The number 1 and the text "1" have the same text form, so they count as one key.
    WriteTables(R"([{"Level": 1}, {"Level": "1"}])");
    Config& c = Config::Instance();
    try {
        c.LoadAll();
        FAIL() << "a duplicate key must stop the load";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Configs/Level.json: record 1: duplicate key"));
    }
    EXPECT_NE(c.GetLevelData("1"), nullptr);  // the records before it stay
    // A failed load does not roll back: the level table keeps its first record, while the unit and
    // ink tables, which come after it, stay empty.
    EXPECT_EQ(c.GetUnitMaxLevel(), 0);        // the later tables were not loaded
    EXPECT_EQ(c.GetInkConfig("1"), nullptr);
}

// A level table with a mistake in it, and a part of the error text it must lead to.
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
        // Mistakes in the form of the table or in its key throw in LoadAll, and this line is not
        // reached. A bad or missing "Gold" passes the load and throws here, since a field is
        // checked when it is read.
        r->Int("Gold");
        FAIL() << "expected an authoring error";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr(GetParam().message));
    }
}

// The messages name a record in two ways. Before its key is known it goes by position, counted
// from one, as in "record #1"; afterwards it goes by its key, as in "record 1".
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
    // A missing file is not taken for an empty table.
    EXPECT_THROW(Config::Instance().LoadAll(), engine::ContentError);
}

TEST_F(TablesTest, LevelsPastTheTableCycleThroughTheLastBlockOfTen) {
    Config& c = Config::Instance();
    c.LoadAll();  // the shipped tables: 60 levels
    struct Case {
        int level;
        int plays;
    };
    // With 60 levels the last block is 51 to 60. Level 95 is 35 past the end; (35 - 1) % 10 = 4
    // steps into the block gives 55. Levels 70 and 71 stand on either side of the point where the
    // cycle starts over.
    for (Case k :
         {Case{1, 1}, Case{60, 60}, Case{61, 51}, Case{70, 60}, Case{71, 51}, Case{95, 55}}) {
        EXPECT_EQ(c.PlayableLevel(k.level), k.plays) << k.level;
        // The record is that of the level actually played, so its own "Level" is 51 when 61 was
        // asked for.
        EXPECT_EQ(c.RequirePlayableLevelData(k.level).Int("Level"), k.plays);
    }
}

// Five unit levels and one ink level (kUnitData, kInk); the level table's size does not matter,
// since levels past it cycle.
TEST_F(TablesTest, StoredLevelsTheTablesCannotServeAreBroughtIntoRange) {
    // What is stored, what must be stored after Init, and a part of the warning. A null warning
    // means the values were already fine, and then neither a save nor a warning is expected. Keys
    // absent from the store must not be added, and a negative Diamond stays, since levels alone
    // are corrected.
    struct Case {
        std::map<std::string, int32_t> stored;
        std::map<std::string, int32_t> fitted;
        const char* said;
    };
    const Case cases[] = {
        {{{"CurLevel", 0}}, {{"CurLevel", 1}}, "CurLevel 0 -> 1"},
        {{{"CurLevel", INT32_MIN}, {"Diamond", -3}},
         {{"CurLevel", 1}, {"Diamond", -3}},
         "CurLevel -2147483648 -> 1"},
        {{{"InkLevel", 2}, {"UnitLevel", 9}},
         {{"InkLevel", 1}, {"UnitLevel", 5}},
         "InkLevel 2 -> 1 (the ink table has 1 to 1); UnitLevel 9 -> 5"},
        {{{"UnitLevel", -1}}, {{"UnitLevel", 1}}, "UnitLevel -1 -> 1"},
        {{{"CurLevel", INT32_MAX}, {"InkLevel", 1}, {"UnitLevel", 5}},
         {{"CurLevel", INT32_MAX}, {"InkLevel", 1}, {"UnitLevel", 5}},
         nullptr},
    };
    WriteTables(R"([{"Level": 1}, {"Level": 2}])");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        auto owned = std::make_unique<engine::MemoryPrefsStore>(c.stored);
        // Taken before ownership moves to Prefs, so the test can still look into the store. It is
        // valid until the next round installs another one.
        engine::MemoryPrefsStore& store = *owned;
        engine::Prefs::UseStore(std::move(owned));
        // Drops the lines of the case before, so the count below belongs to this one.
        log.Clear();
        inkhold::GameManager::Instance().Init();
        EXPECT_EQ(store.LastSaved(), c.fitted);
        // One save and one warning cover all corrections together, even where two levels change at
        // once.
        EXPECT_EQ(store.SaveCount(), c.said ? 1 : 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "progress: "), c.said ? 1 : 0);
        if (c.said) {
            EXPECT_TRUE(log.Contains(c.said));
        }
    }
}

TEST_F(TablesTest, TheStoredFileIsKeptAsideBeforeItsLevelsAreBroughtIntoRange) {
    const std::filesystem::path folder = UseScratchAssets() / "data";
    WriteTables(R"([{"Level": 1}])");
    std::filesystem::create_directories(folder);
    // Written on one line, unlike the store's own layout, so a copy that had been parsed and
    // written again would not match it.
    const std::string old = R"({"CurLevel": 0, "Diamond": 70, "UnitLevel": 40})";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // store opens the file.
    std::ofstream(folder / "prefs.json") << old;
    engine::Prefs::UseStore(std::make_unique<engine::FilePrefsStore>(folder / "prefs.json"));
    inkhold::GameManager::Instance().Init();

    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Searching backwards from position 0 can match at the very start only, which makes this a
        // test for a prefix. What follows the prefix in the name is left open.
        if (entry.path().filename().string().rfind("prefs.json.out-of-range-", 0) == 0) {
            copies.push_back(entry.path());
        }
    }
    // Stops the test if there is no copy, because the lines below use the first one.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readAll(copies[0]), old);
    // CurLevel goes from 0 to 1 and UnitLevel from 40 to 5, the highest in the table. Diamond is
    // kept, and InkLevel, which was not stored, is not added.
    EXPECT_EQ(readAll(folder / "prefs.json"),
              "{\n  \"CurLevel\": 1,\n  \"Diamond\": 70,\n  \"UnitLevel\": 5\n}\n");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, copies[0].string()), 1);
}

TEST_F(TablesTest, ShippedTablesPassTheContentCheck) {
    // Runs on the shipped tables, as no scratch assets are set up here. The check returns a list
    // of problems, so empty means it found none.
    EXPECT_THAT(inkhold::CheckTables(), testing::IsEmpty());
}

}  // namespace
