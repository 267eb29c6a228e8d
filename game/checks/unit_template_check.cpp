/*
 * Walks the unit table level by level and examines each template that a record names for one of
 * its unit types, gathering error texts rather than stopping at the first. CheckUnitTemplates
 * drives it: it reads a template name from a record field and hands it to one TemplateChecker,
 * which finds the file, loads it and runs the checks that suit the type. The checker remembers the
 * name and type pairs it has seen, so a template shared by several levels is examined once. The
 * coin box comes last, under a fixed name.
 */
#include "game/checks/unit_template_check.h"

#include "game/checks/check_support.h"

#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/error.h"
#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/resources.h"
#include "game/battle/coin_box.h"
#include "game/battle/fighting_unit.h"
#include "game/battle/unit_animation.h"
#include "game/battle/unit_types.h"
#include "game/checks/check_support.h"
#include "game/core/config.h"

namespace inkhold {
namespace {

// CoinBox is left out because its template has a fixed name and is checked separately, after the
// table loop.
constexpr UnitType kDrawableTypes[] = {UnitType::Knight, UnitType::Archer, UnitType::HopLite,
                                       UnitType::Dragon, UnitType::Giant};

// Appends to the caller's vector, which must outlive the checker. One checker has to serve the
// whole run, since the memory of what was examined lives in it.
class TemplateChecker {
public:
    explicit TemplateChecker(std::vector<std::string>& errors) : errors_(errors) {}

    // Checks "Unit/<name>" once for each kind it is used as; false when there is no such file.
    bool Check(const std::string& name, UnitType type) {
        const std::string resourcePath = "Unit/" + name;
        std::optional<std::filesystem::path> file =
            engine::Resources::Resolve(resourcePath, {".json"});
        if (!file) {
            return false;
        }
        // The type is part of the key because the checks depend on it: one template used for two
        // types is examined twice, while the same name and type at levels 1 and 2 is examined
        // once, so its errors are not listed twice.
        if (!checked_.emplace(name, type).second) {
            return true;
        }
        // Set before the first fail() for this template, as fail() puts this path into each error.
        file_ = file->string();
        const engine::Object* root = engine::Resources::LoadTemplate(resourcePath);
        // Still true, because the file exists; false would make the caller add a second error
        // saying there is no such template.
        if (root == nullptr) {
            fail("", "cannot be loaded (see the template's own error)");
            return true;
        }
        checkUnit(*root, type);
        checkPhysics(*root);
        if (type != UnitType::CoinBox) {
            checkAttackEvent(*root);
        }
        if (type == UnitType::Archer) {
            checkChild(*root, "ArrowStart", "archers launch their arrows from it");
        }
        if (type == UnitType::Dragon) {
            checkChild(*root, "Effect", "dragons show their breath on it");
        }
        return true;
    }

private:
    void fail(const std::string& where, const std::string& what) {
        // The text is copied into the vector before the temporary error object is destroyed.
        errors_.push_back(engine::ContentError(file_, where, what).what());
    }

    static std::string componentPath(const engine::Object& root, const engine::Component& c) {
        return "/components/" + std::to_string(root.ComponentIndex(c));
    }

    void checkUnit(const engine::Object& root, UnitType type) {
        const std::string kind = UnitTypeName(type);
        // The type's name serves as the component's type name here and as the start of the column
        // names in the unit table, so renaming a type affects both.
        engine::Component* unit = root.GetComponentByTypeName(kind);
        if (unit == nullptr) {
            fail("/components",
                 "no \"" + kind + "\" component, which a " + kind + " template needs");
            return;
        }
        // Stays false when the component is neither class, so that case is reported as a missing
        // HitPoint as well.
        bool hasHitPoint = false;
        if (auto* fighter = dynamic_cast<FightingUnit*>(unit)) {
            hasHitPoint = static_cast<bool>(fighter->HitPoint);
        } else if (auto* box = dynamic_cast<CoinBox*>(unit)) {
            hasHitPoint = static_cast<bool>(box->HitPoint);
        }
        if (!hasHitPoint) {
            fail(componentPath(root, *unit) + "/HitPoint",
                 "missing: the object where hits show (\"@HitPoint\")");
        }
    }

    void checkPhysics(const engine::Object& root) {
        if (root.GetComponent<engine::Collider>() == nullptr) {
            fail("/components", "no collider: units are found and hit through it");
        }
        if (root.GetComponent<engine::Body>() == nullptr) {
            fail("/components", "no \"Body\": units are moved and pushed through it");
        }
    }

    void checkAttackEvent(const engine::Object& root) {
        const auto* animator = root.GetComponent<engine::Animator>();
        if (animator == nullptr) {
            fail("/components", "no \"Animator\": units attack on its \"OnAnimAttack\" event");
            return;
        }
        const std::string where = componentPath(root, *animator) + "/controller";
        const engine::AnimController* controller =
            engine::AnimControllers::Load(animator->controller.Text());
        if (controller == nullptr) {
            fail(where, "controller \"" + animator->controller.Text() + "\" cannot be loaded");
            return;
        }
        // States are found by number, so the value of UnitAnimation::Attack must match the state
        // number in the controller.
        const engine::AnimState* attack = controller->Find(static_cast<int>(UnitAnimation::Attack));
        // A missing attack state and one without the event both leave this false and share one
        // error.
        bool calls = false;
        if (attack != nullptr) {
            for (const engine::AnimEvent& event : attack->events) {
                calls = calls || event.method == "OnAnimAttack";
            }
        }
        if (!calls) {
            fail(where, "controller \"" + animator->controller.Text() + "\": state " +
                            std::to_string(static_cast<int>(UnitAnimation::Attack)) +
                            " (attack) has no \"OnAnimAttack\" event, so the unit never hits");
        }
    }

    void checkChild(const engine::Object& root, const char* name, const char* why) {
        if (root.GetTransform().Find(name) == nullptr) {
            fail("/children", std::string("no child \"") + name + "\": " + why);
        }
    }

    std::vector<std::string>& errors_;
    std::set<std::pair<std::string, UnitType>> checked_;
    std::string file_;
};

}  // namespace

std::vector<std::string> CheckUnitTemplates() {
    std::vector<std::string> errors;
    Config& config = Config::Instance();
    // Without tables there are no names to follow, so the list comes back empty.
    if (!TablesLoadedForCheck()) {
        return errors;
    }
    TemplateChecker checker(errors);
    for (int level = 1; level <= config.GetUnitMaxLevel(); ++level) {
        const JsonRecord* record = config.GetUnitData(std::to_string(level));
        if (record == nullptr) {
            continue;  // a gap, which the table check reports
        }
        for (UnitType type : kDrawableTypes) {
            for (const char* side : {"Prefab", "EnemyPrefab"}) {
                const std::string field = UnitTypeName(type) + side;
                // Caught per field, so one unreadable field adds its error and the other fields of
                // the record are still checked.
                try {
                    std::string name = record->Text(field);
                    if (!checker.Check(name, type)) {
                        errors.push_back(record->TableName() + ": record " + record->Key() +
                                         ", field \"" + field + "\": no template \"Unit/" + name +
                                         "\"");
                    }
                } catch (const engine::EngineError& e) {
                    errors.push_back(e.what());
                }
            }
        }
    }
    if (!checker.Check("CoinBox", UnitType::CoinBox)) {
        errors.push_back("Unit/CoinBox: missing; coin-box levels make their boxes from it");
    }
    return errors;
}

}  // namespace inkhold
