/*
 * Loads the tables afresh and checks the level, unit, ink and ink cost data against each other and
 * against the scenes and templates on disk. A failed load ends the check with that one error,
 * because everything after it reads the tables. From there on, reads that can throw run inside
 * collect, so one bad field becomes a line and the next group of fields is still checked. The
 * highest unit level is fetched first, as it bounds each level's "EnemyLevel".
 */
#include "game/checks/table_check.h"

#include <functional>

#include "engine/core/error.h"
#include "engine/json/json.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "game/core/config.h"

namespace inkhold {
namespace {

// Runs one check, turning an authoring error into a line of the report.
void collect(std::vector<std::string>& errors, const std::function<void()>& check) {
    // A throw ends only the check passed in, so whatever follows it inside that lambda is skipped.
    // Exceptions other than EngineError pass through.
    try {
        check();
    } catch (const engine::EngineError& e) {
        errors.push_back(e.what());
    }
}

// Each field group has its own collect call, so an unreadable "Scene" does not hide a bad "Type".
// Values that can be read but are out of range go through fail instead of being thrown.
void checkLevel(const JsonRecord& r, int unitLevels, std::vector<std::string>& errors) {
    auto fail = [&](const std::string& field, const std::string& what) {
        errors.push_back(r.TableName() + ": record " + r.Key() + ", field \"" + field +
                         "\": " + what);
    };
    collect(errors, [&] {
        std::string scene = r.Text("Scene");
        if (!engine::Scenes::Exists(scene)) {
            fail("Scene", "no scene \"" + scene + "\" under Scenes/");
        }
    });
    collect(errors, [&] {
        std::string prefab = r.Text("Prefab");
        if (!engine::Resources::Resolve("Levels/" + prefab, {".json"})) {
            fail("Prefab", "no level template \"Levels/" + prefab + "\"");
        }
    });
    collect(errors, [&] {
        int type = r.Int("Type");
        if (type < 1 || type > 3) {
            fail("Type", "must be 1, 2 or 3");
        }
        // The value is dropped; the call is made for the error it throws when the field cannot be
        // read. Type 1 needs "Gold", type 2 needs "Param".
        if (type == 1) {
            r.Int("Gold");
        }
        if (type == 2) {
            r.Int("Param");
        }
    });
    collect(errors, [&] {
        // Absence is accepted here; CheckLevelTemplates asks for the field where preset points
        // need it.
        if (r.Has("EnemyLevel")) {
            int level = r.Int("EnemyLevel");
            if (level < 1 || level > unitLevels) {
                fail("EnemyLevel", "no unit level " + std::to_string(level));
            }
        }
    });
    collect(errors, [&] {
        std::string selection = r.Text("UnitTypeSelection");
        size_t start = 0;
        int offered = 0;
        // Splits at commas and ignores empty entries, so "1,,4" offers two types. The <= lets a
        // trailing comma through: for "0," start becomes 2, the string's size, where substr still
        // validly returns an empty entry.
        while (start <= selection.size()) {
            size_t comma = selection.find(',', start);
            std::string entry = selection.substr(
                start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!entry.empty()) {
                std::optional<int32_t> type = engine::json::ParseInt(entry);
                if (!type || *type < 0 || *type > 4) {
                    fail("UnitTypeSelection", "\"" + entry + "\" is not a drawable unit type 0..4");
                }
                // Invalid entries are counted too, so a selection of just "7" gives one error and
                // not also "offers no unit type".
                ++offered;
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
        if (offered == 0) {
            fail("UnitTypeSelection", "offers no unit type");
        }
    });
}

void checkConsecutive(const char* table, const std::function<const JsonRecord*(int)>& lookup,
                      int count, const std::vector<const char*>& fields,
                      std::vector<std::string>& errors) {
    // A missing level adds one line and the loop goes on, so every gap up to count is listed.
    for (int level = 1; level <= count; ++level) {
        const JsonRecord* r = lookup(level);
        if (r == nullptr) {
            errors.push_back(std::string(table) + ": no record for level " + std::to_string(level) +
                             " (levels must run from 1 without gaps)");
            continue;
        }
        for (const char* field : fields) {
            // One collect per field, so that all unreadable fields of a record are reported and
            // not just the first.
            collect(errors, [&] { r->Int(field); });
        }
    }
}

}  // namespace

std::vector<std::string> CheckTables() {
    std::vector<std::string> errors;
    // The reset comes before the reference is taken, so that config refers to the new instance
    // that LoadAll fills.
    Config::ResetInstance();
    Config& config = Config::Instance();
    try {
        config.LoadAll();
    } catch (const engine::EngineError& e) {
        errors.push_back(e.what());
        return errors;
    }
    const int unitLevels = config.GetUnitMaxLevel();
    int levels = 0;
    // Counts the unbroken run of records from 1, checking each on the way.
    while (config.GetLevelData(std::to_string(levels + 1)) != nullptr) {
        checkLevel(*config.GetLevelData(std::to_string(levels + 1)), unitLevels, errors);
        ++levels;
    }
    // Zero needs its own test because 0 % 10 is also 0; 20 levels pass and 25 do not.
    if (levels == 0 || levels % 10 != 0) {
        errors.push_back("Configs/Level: " + std::to_string(levels) +
                         " levels from 1 on; the level strip needs whole blocks of ten");
    }
    checkConsecutive(
        "Configs/UnitData", [&](int l) { return config.GetUnitData(std::to_string(l)); },
        unitLevels,
        {"KnightAttack", "KnightHP", "ArcherAttack", "ArcherHP", "HopLiteAttack", "HopLiteHP",
         "DragonAttack", "DragonHP", "GiantAttack", "GiantHP", "CastleHP", "UpgradeCost"},
        errors);
    int inkLevels = 0;
    while (config.GetInkConfig(std::to_string(inkLevels + 1)) != nullptr) {
        ++inkLevels;
    }
    checkConsecutive(
        "Configs/Ink", [&](int l) { return config.GetInkConfig(std::to_string(l)); }, inkLevels,
        {"Max", "ReverseNumPerSeconds", "UpgradeCost"}, errors);
    for (const char* type : {"Knight", "Archer", "HopLite", "Dragon", "Giant"}) {
        collect(errors, [&] {
            // A negative cost is treated as no cost given, while zero is accepted.
            if (config.GetInkCost(type) < 0) {
                errors.push_back(std::string("Configs/InkCost: no cost for ") + type);
            }
        });
    }
    return errors;
}

}  // namespace inkhold
