/*
 * Reads four JSON tables into maps from key text to record and answers lookups from them. LoadAll
 * must run before lookups can find anything; until then they give null, 0 or -1, and the Require
 * methods throw. All the tables go through loadTable, which differs only in path and key field,
 * and all the lookups through find. Level numbers past the end of the table are first mapped back
 * into it by PlayableLevel.
 */
#include "game/core/config.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/error.h"
#include "engine/scene/resources.h"

namespace inkhold {

std::unique_ptr<Config> Config::mInstance;

Config& Config::Instance() {
    if (!mInstance) {
        mInstance.reset(new Config());
    }
    return *mInstance;
}

// Destroys the tables too, so references and record pointers obtained earlier must not be used
// afterwards.
void Config::ResetInstance() {
    mInstance.reset();
}

void Config::LoadAll() {
    loadLevelConfig();
    loadUnitDataConfig();
    loadInkConfig();
    loadInkCostConfig();
}

void Config::loadLevelConfig() {
    loadTable("Configs/Level", "Level", mLevelConfig);
}
void Config::loadUnitDataConfig() {
    loadTable("Configs/UnitData", "Level", mUnitDataConfig);
}
void Config::loadInkConfig() {
    loadTable("Configs/Ink", "Level", mInkConfig);
}
void Config::loadInkCostConfig() {
    loadTable("Configs/InkCost", "UnitType", mInkCostConfig);
}

void Config::loadTable(const char* resourcePath, const char* keyField,
                       std::optional<Table>& table) {
    std::optional<std::filesystem::path> file = engine::Resources::Resolve(resourcePath, {".json"});
    std::optional<std::string> text = file ? engine::Resources::ReadFile(*file) : std::nullopt;
    // A path that does not resolve and a file that cannot be read give the same error.
    if (!text) {
        throw engine::ContentError(
            resourcePath, "",
            "table not found under " + (engine::Resources::AssetsRoot() / "Resources").string());
    }
    const std::string source = file->string();
    // Shared because each record made below is handed the document along with its own view.
    auto doc =
        std::make_shared<engine::json::Document>(engine::json::Document::Parse(*text, source));
    // A second load replaces the earlier map; records before an error stay in the new one.
    table.emplace();
    engine::json::View root = doc->Root();
    if (!root.IsArray()) {
        throw engine::ContentError(source, "", "expected a list of records");
    }
    for (size_t i = 0; i < root.Size(); ++i) {
        engine::json::View element = root[i];
        // Counted from 1 and used until the key is known; later errors name the record by its key.
        std::string where = "record #" + std::to_string(i + 1);
        if (!element.IsObject()) {
            throw engine::ContentError(source, where, "expected an object");
        }
        std::optional<engine::json::View> keyValue = element.Find(keyField);
        std::optional<std::string> key = keyValue ? keyValue->TextForm() : std::nullopt;
        if (!key) {
            throw engine::ContentError(source, where + ", field \"" + keyField + "\"",
                                       keyValue ? "has no text form" : "missing");
        }
        // Checked explicitly because emplace on a map would silently keep the first record and
        // drop the second.
        if (table->count(*key) != 0) {
            throw engine::ContentError(source, "record " + *key, "duplicate key");
        }
        table->emplace(*key, JsonRecord(doc, element, *key));
    }
}

// An unloaded table and an unknown key both give null. The pointer leads into the map, so loading
// that table again invalidates it.
const JsonRecord* Config::find(const std::optional<Table>& table, const std::string& key) {
    if (!table) {
        return nullptr;
    }
    auto it = table->find(key);
    return it == table->end() ? nullptr : &it->second;
}

const JsonRecord* Config::GetLevelData(const std::string& level) const {
    return find(mLevelConfig, level);
}
const JsonRecord* Config::GetUnitData(const std::string& level) const {
    return find(mUnitDataConfig, level);
}
const JsonRecord* Config::GetInkConfig(const std::string& level) const {
    return find(mInkConfig, level);
}

int Config::GetUnitMaxLevel() const {
    return mUnitDataConfig ? static_cast<int>(mUnitDataConfig->size()) : 0;
}

int Config::GetInkCost(const std::string& unitType) const {
    const JsonRecord* record = find(mInkCostConfig, unitType);
    return record ? record->Int("Cost") : -1;
}

int Config::PlayableLevel(int level) const {
    int count = mLevelConfig ? static_cast<int>(mLevelConfig->size()) : 0;
    // The test for an empty table also prevents a division by zero, since blockLength would be 0
    // below.
    if (level <= count || count == 0) {
        return level;
    }
    int blockStart = std::max(1, count - 9);
    int blockLength = count - blockStart + 1;
    // With 15 levels the block is 6 to 15: level 16 gives 6, 25 gives 15 and 26 gives 6 again.
    // With 4 levels the block is the whole table, so level 5 gives 1.
    return blockStart + (level - count - 1) % blockLength;
}

const JsonRecord* Config::GetPlayableLevelData(int level) const {
    return GetLevelData(std::to_string(PlayableLevel(level)));
}

const JsonRecord& Config::RequirePlayableLevelData(int level) const {
    const JsonRecord* record = GetPlayableLevelData(level);
    if (record == nullptr) {
        // Names the mapped record, not the requested level: with 20 levels, a failed request for
        // 21 reports record 11.
        throw engine::ContentError("Configs/Level",
                                   "record " + std::to_string(PlayableLevel(level)), "missing");
    }
    return *record;
}

const JsonRecord& Config::RequireUnitData(int level) const {
    const JsonRecord* record = GetUnitData(std::to_string(level));
    if (record == nullptr) {
        throw engine::ContentError("Configs/UnitData", "record " + std::to_string(level),
                                   "missing");
    }
    return *record;
}

}  // namespace inkhold
