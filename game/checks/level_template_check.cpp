/*
 * Walks the level table from 1 and joins each record with the preset points of its template.
 * PresetChecker loads a template, reports badly typed points and answers whether it has any points
 * at all; that answer decides whether the record needs "EnemyLevel". The trial template is asked
 * about once before the loop, as its answer bears on every record.
 */
#include "game/checks/level_template_check.h"

#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/error.h"
#include "engine/core/object.h"
#include "engine/scene/resources.h"
#include "game/battle/unit_types.h"
#include "game/checks/check_support.h"
#include "game/core/config.h"
#include "game/draw/preset_point.h"

namespace inkhold {
namespace {

// GameManager::LoadTestMaxLevel places it at the player's current level.
constexpr const char* kTrialTemplate = "MaxTestLevel";

// Relies on the order of UnitType: Knight (0) to Giant (4) pass by the comparison, CoinBox (5) by
// name, and Castle (6) fails. A type added to the enum has to be weighed here.
bool hasTemplate(UnitType type) {
    return type <= UnitType::Giant || type == UnitType::CoinBox;
}

// Checks the template's preset points once; true when it has any. A template that is missing or
// does not load is reported by the table and template checks.
class PresetChecker {
public:
    explicit PresetChecker(std::vector<std::string>& errors) : errors_(errors) {}

    // Remembers the answer per name, so a template used by many levels is scanned once and its
    // errors are not repeated.
    bool HasPresets(const std::string& name) {
        auto known = checked_.find(name);
        if (known != checked_.end()) {
            return known->second;
        }
        const std::string path = "Levels/" + name;
        std::optional<std::filesystem::path> file = engine::Resources::Resolve(path, {".json"});
        // The root is loaded only when the file was resolved, so a non-null root guarantees that
        // file can be dereferenced in the error below.
        const engine::Object* root = file ? engine::Resources::LoadTemplate(path) : nullptr;
        bool any = false;
        if (root != nullptr) {
            for (const PresetPoint* point :
                 root->GetComponentsInChildren<PresetPoint>(engine::Inactive::Include)) {
                // Set before the type is judged: a badly typed point still counts as a preset
                // point.
                any = true;
                if (!hasTemplate(point->Type)) {
                    const engine::Object& owner = point->Owner();
                    errors_.push_back(
                        engine::ContentError(
                            file->string(),
                            JsonPathOf(owner, nullptr) + "/components/" +
                                std::to_string(owner.ComponentIndex(*point)) + "/Type",
                            "a preset point of type " + UnitTypeName(point->Type) +
                                " places nothing: only fighters and coin boxes have templates")
                            .what());
                }
            }
        }
        checked_.emplace(name, any);
        return any;
    }

private:
    std::vector<std::string>& errors_;
    std::map<std::string, bool> checked_;
};

}  // namespace

std::vector<std::string> CheckLevelTemplates() {
    std::vector<std::string> errors;
    Config& config = Config::Instance();
    if (!TablesLoadedForCheck()) {
        return errors;
    }
    PresetChecker presets(errors);
    const bool trialHasPresets = presets.HasPresets(kTrialTemplate);
    for (int level = 1; const JsonRecord* record = config.GetLevelData(std::to_string(level));
         ++level) {
        std::string prefab;
        try {
            prefab = record->Text("Prefab");
        } catch (const engine::EngineError&) {
            // A record without a template is the table check's to report.
        }
        // An unreadable "Prefab" leaves the string empty, which skips the lookup; the record can
        // still need "EnemyLevel" because of the trial template.
        const bool ownHasPresets = !prefab.empty() && presets.HasPresets(prefab);
        if ((ownHasPresets || trialHasPresets) && !record->Has("EnemyLevel")) {
            errors.push_back(record->TableName() + ": record " + record->Key() +
                             ", field \"EnemyLevel\": missing; the preset points of \"Levels/" +
                             (ownHasPresets ? prefab : std::string(kTrialTemplate)) +
                             "\" place their units at it");
        }
    }
    return errors;
}

}  // namespace inkhold
