/*
 * Owns both sides' registries and keeps each in step with its spatial index: whatever adds,
 * removes or clears in one does the same in the other. CreateUnit and AddCastle register units.
 * RemoveUnit leaves a dead unit registered and hands it to destroyUnit a second later, which takes
 * it out and may declare the win. ClearUnits empties everything at once.
 */
#include "game/battle/unit_manager.h"

#include <utility>

#include "engine/core/error.h"
#include "engine/core/layers.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "game/battle/castal.h"
#include "game/core/config.h"
#include "game/core/coroutine_tool.h"
#include "game/core/game_controller.h"

namespace inkhold {

std::unique_ptr<UnitManager> UnitManager::mInstance;
UnitManager::ClearedListener UnitManager::mClearedListener;

UnitManager& UnitManager::Instance() {
    if (!mInstance) {
        mInstance.reset(new UnitManager());
    }
    return *mInstance;
}

void UnitManager::ResetInstance() {
    if (mInstance) {
        // While the units' transforms may still be there: they stop reporting to the indexes.
        mInstance->mEnemyIndex.Clear();
        mInstance->mPlayerIndex.Clear();
    }
    // The next Instance call builds a new manager, with IDs from 0 and an empty template cache.
    mInstance.reset();
}

BaseUnit* UnitManager::CreateUnit(bool isEnemy, UnitType uType, engine::Vec3 pos,
                                  engine::Vec3 forward, int level) {
    std::string name;
    // A coin box has one fixed template, so level is not used for it; for the fighters the level's
    // record names the template, with a separate key for the enemy side.
    if (uType == UnitType::CoinBox) {
        name = "CoinBox";
    } else if (uType <= UnitType::Giant) {
        const JsonRecord& record = Config::Instance().RequireUnitData(level);
        name = record.Text(UnitTypeName(uType) + (isEnemy ? "EnemyPrefab" : "Prefab"));
    }
    // A failed load leaves the cached handle empty, so the next request for this name tries again.
    engine::Ref<const engine::Object>& temp = mUnitTemps[name];
    if (!temp) {
        temp = engine::Resources::LoadTemplate("Unit/" + name);
        if (!temp) {
            throw engine::ContentError("Unit/" + name, "", "unit template not found");
        }
    }
    engine::Object& copy = engine::Instantiate(*temp);
    BaseUnit* unit = copy.GetComponent<BaseUnit>();
    if (unit == nullptr) {
        // The copy is already in the scene, so it is destroyed before the throw.
        copy.Destroy();
        throw engine::ContentError("Unit/" + name, "", "the template has no unit component");
    }
    unit->IsEnemy = isEnemy;
    copy.GetTransform().SetPosition(pos);
    copy.GetTransform().SetForward(engine::Normalize(forward));
    unit->CurState = UnitState::Waiting;
    unit->ID = mIDCount++;
    setLayer(copy, engine::Layers::NameToLayer(isEnemy ? "Enemy" : "Player"));
    (isEnemy ? EnemyUnits : PlayerUnits)[unit->ID] = unit;
    index(isEnemy).Add(unit->ID, unit);
    // Called last, so OnCreate finds the side, position, state and ID set and the unit registered.
    unit->OnCreate();
    return unit;
}

// The castle already exists, so there is no template to copy, and neither its state nor OnCreate
// is touched here.
void UnitManager::AddCastle(Castal& unit) {
    unit.ID = mIDCount++;
    setLayer(unit.Owner(), engine::Layers::NameToLayer("Player"));
    PlayerUnits[unit.ID] = &unit;
    mPlayerIndex.Add(unit.ID, &unit);
}

void UnitManager::RemoveUnit(BaseUnit& unit) {
    if (auto* collider = unit.Owner().GetComponent<engine::Collider>()) {
        collider->SetEnabled(false);
    }
    if (auto* body = unit.Owner().GetComponent<engine::Body>()) {
        // With its collider off nothing would hold the body up, and gravity would drop it through
        // the ground during the death animation.
        body->useGravity = false;
    }
    // A handle is captured, not the reference, because ClearUnits may destroy the unit within that
    // second; destroyUnit checks for this.
    engine::Ref<BaseUnit> doomed = &unit;
    CoroutineTool::Instance().CallMethodAfterSeconds(
        [doomed](std::any) { UnitManager::Instance().destroyUnit(doomed); }, {}, 1.0f);
}

void UnitManager::destroyUnit(const engine::Ref<BaseUnit>& unit) {
    // A unit already on its way out (ClearUnits earlier in this frame) counts as gone.
    if (!unit || unit->Owner().IsDestroying()) {
        return;
    }
    side(unit->IsEnemy).erase(unit->ID);
    index(unit->IsEnemy).Remove(unit->ID);
    // The castle leaves the registry but its object stays in the scene.
    if (unit->UType != UnitType::Castle) {
        unit->Owner().Destroy();
    }
    // Tested after the erase, so the removal of the last enemy finds the registry empty.
    if (EnemyUnits.empty()) {
        declareWin(WinLine::Written);
    }
}

void UnitManager::ClearUnits() {
    for (auto& [id, unit] : EnemyUnits) {
        if (unit) {
            unit->Owner().Destroy();
        }
    }
    for (auto& [id, unit] : PlayerUnits) {
        // The castle's object survives, yet its entry is cleared below, so it needs AddCastle
        // again to be found by searches.
        if (unit && unit->UType != UnitType::Castle) {
            unit->Owner().Destroy();
        }
    }
    EnemyUnits.clear();
    PlayerUnits.clear();
    mEnemyIndex.Clear();
    mPlayerIndex.Clear();
    // Called last, so the listener sees both registries already empty.
    if (mClearedListener) {
        mClearedListener();
    }
}

void UnitManager::SetClearedListener(ClearedListener listener) {
    mClearedListener = std::move(listener);
}

void UnitManager::setLayer(engine::Object& trans, int layer) {
    trans.SetLayerRecursively(layer);
}

}  // namespace inkhold
