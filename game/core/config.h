// The four content tables (levels, unit data, ink, ink cost), loaded once at start-up and indexed
// by their key column in text form. Lookups hand out the stored records; nothing changes them.
// Made on first use, kept for the run. Authoring errors throw engine::ContentError naming the
// table file, the record and the field.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/json/record.h"

namespace inkhold {

using JsonRecord = engine::json::Record;

class Config {
public:
    static Config& Instance();
    static void ResetInstance();

    // Loads the tables in the order level, unit data, ink, ink cost; stops at the first error.
    void LoadAll();

    // The record with that key, or null.
    const JsonRecord* GetLevelData(const std::string& level) const;
    const JsonRecord* GetUnitData(const std::string& level) const;
    const JsonRecord* GetInkConfig(const std::string& level) const;
    // The number of unit data records: the highest unit level.
    int GetUnitMaxLevel() const;
    // "Cost" of the unit type's record, or -1 when there is none.
    int GetInkCost(const std::string& unitType) const;

    // The level table's record to play for a level number. Numbers past the table keep cycling
    // through its last block of ten (with 20 levels: 21 plays 11, 30 plays 20, 31 plays 11), so
    // the player can go on after the last level while progress keeps the true number.
    int PlayableLevel(int level) const;
    const JsonRecord* GetPlayableLevelData(int level) const;
    // GetPlayableLevelData, or a ContentError when the table has no such record.
    const JsonRecord& RequirePlayableLevelData(int level) const;
    // GetUnitData, or a ContentError when the table has no such record.
    const JsonRecord& RequireUnitData(int level) const;

private:
    using Table = std::map<std::string, JsonRecord>;

    void loadLevelConfig();
    void loadUnitDataConfig();
    void loadInkConfig();
    void loadInkCostConfig();
    static void loadTable(const char* resourcePath, const char* keyField,
                          std::optional<Table>& table);
    static const JsonRecord* find(const std::optional<Table>& table, const std::string& key);

    static std::unique_ptr<Config> mInstance;
    std::optional<Table> mLevelConfig;
    std::optional<Table> mUnitDataConfig;
    std::optional<Table> mInkConfig;
    std::optional<Table> mInkCostConfig;
};

}  // namespace inkhold
