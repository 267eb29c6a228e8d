/*
 * Gives typed access to the stored progress counters, each getter supplying the default for a key
 * not stored yet. The raising methods read through a getter, add one and write through the setter.
 * FitToTables measures how far the ink and unit tables reach, collects the values out of range,
 * and only then copies the old settings and writes the new ones.
 */
#include "game/core/player_data.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/config.h"

namespace inkhold {
namespace {

// Adding 1 to INT_MAX would be signed overflow, which is undefined, so that value is returned as
// it is.
int raisedByOne(int value) {
    return value == INT_MAX ? value : value + 1;
}

// The highest level n such that every level 1..n has a record; 0 when level 1 has none.
template <typename Lookup>
int highestServedLevel(Lookup lookup) {
    // Stops at the first gap: with records for 1, 2 and 4 the result is 2, since level 3 could not
    // be served.
    int level = 0;
    while (level < INT_MAX && lookup(std::to_string(level + 1)) != nullptr) {
        ++level;
    }
    return level;
}

}  // namespace

std::unique_ptr<PlayerData> PlayerData::mInstance;

PlayerData& PlayerData::Instance() {
    if (!mInstance) {
        mInstance.reset(new PlayerData());
    }
    return *mInstance;
}

void PlayerData::ResetInstance() {
    mInstance.reset();
}

int PlayerData::CurLevel() const {
    return engine::Prefs::GetInt("CurLevel", 1);
}
void PlayerData::SetCurLevel(int value) {
    engine::Prefs::SetInt("CurLevel", value);
}
int PlayerData::Diamond() const {
    return engine::Prefs::GetInt("Diamond", 500);
}
void PlayerData::SetDiamond(int value) {
    engine::Prefs::SetInt("Diamond", value);
}
int PlayerData::InkLevel() const {
    return engine::Prefs::GetInt("InkLevel", 1);
}
void PlayerData::SetInkLevel(int value) {
    engine::Prefs::SetInt("InkLevel", value);
}
int PlayerData::UnitLevel() const {
    return engine::Prefs::GetInt("UnitLevel", 1);
}
void PlayerData::SetUnitLevel(int value) {
    engine::Prefs::SetInt("UnitLevel", value);
}

void PlayerData::AdvanceLevel() {
    // With nothing stored CurLevel() gives 1, so the first advance stores 2.
    SetCurLevel(raisedByOne(CurLevel()));
}
void PlayerData::RaiseInkLevel() {
    SetInkLevel(raisedByOne(InkLevel()));
}
void PlayerData::RaiseUnitLevel() {
    SetUnitLevel(raisedByOne(UnitLevel()));
}

void PlayerData::FitToTables() {
    const Config& config = Config::Instance();
    std::string changes;
    std::vector<std::pair<const char*, int>> fitted;
    // A table without level 1 serves nothing; the content check reports that, not this.
    auto fit = [&](const char* key, int stored, int highest, const std::string& table) {
        // With highest 10, a stored 12 becomes 10 and a stored 0 becomes 1. With highest 0,
        // std::clamp would get an upper bound below its lower one, which is undefined, so only the
        // lower bound applies and 12 stays 12.
        int value = highest > 0 ? std::clamp(stored, 1, highest) : std::max(stored, 1);
        if (value != stored) {
            fitted.emplace_back(key, value);
            changes += engine::Str(" ", key, " ", stored, " -> ", value, " (", table, ");");
        }
    };
    // INT_MAX as the highest leaves only the lower bound in force.
    fit("CurLevel", CurLevel(), INT_MAX, "levels start at 1");
    int inkLevels =
        highestServedLevel([&](const std::string& level) { return config.GetInkConfig(level); });
    fit("InkLevel", InkLevel(), inkLevels, engine::Str("the ink table has 1 to ", inkLevels));
    int unitLevels =
        highestServedLevel([&](const std::string& level) { return config.GetUnitData(level); });
    fit("UnitLevel", UnitLevel(), unitLevels,
        engine::Str("the unit data table has 1 to ", unitLevels));
    // In the usual case nothing is out of range, and neither a copy nor a write is made.
    if (fitted.empty()) {
        return;
    }
    // The copy is taken before the repair is saved over what was stored.
    std::string copy = engine::Prefs::KeepCopy("out-of-range");
    {
        // The inner braces end the batch before the warning is put together.
        engine::Prefs::Batch repair;
        for (const auto& [key, value] : fitted) {
            engine::Prefs::SetInt(key, value);
        }
    }
    engine::Log::Warning(engine::Str(
        "progress: stored values the tables do not serve were changed:", changes,
        copy.empty()
            ? " no copy of the old values was kept (" + engine::Prefs::Store().Describe() + ")"
            : " the old values are kept in " + copy));
}

}  // namespace inkhold
