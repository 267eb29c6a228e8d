// The registry of live units, one map per side keyed by ID (in registration order, IDs only
// rise). Makes units from cached templates, gives each an ID and its side's collision layer,
// removes dead units one second after they die, empties everything when a level is left or
// restarted, and declares the win when the enemy side is empty. Made on first use, kept for the
// run. Main thread only; registries change only outside enumerations.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/battle/base_unit.h"

namespace inkhold {

class Castal;

class UnitManager {
public:
    using Registry = std::map<int, engine::Ref<BaseUnit>>;

    static UnitManager& Instance();
    static void ResetInstance();

    BaseUnit* CreateUnit(bool isEnemy, UnitType uType, engine::Vec3 pos, engine::Vec3 forward,
                         int level);
    void AddCastle(Castal& unit);
    void RemoveUnit(BaseUnit& unit);
    void ClearUnits();
    void CheckWin();

    Registry EnemyUnits;
    Registry PlayerUnits;
    UnitType SelectedUnitType = UnitType::Knight;

    int NextID() const { return mIDCount; }

private:
    UnitManager() = default;
    static void setLayer(engine::Object& trans, int layer);
    void destroyUnit(const engine::Ref<BaseUnit>& unit);
    void declareWin();

    static std::unique_ptr<UnitManager> mInstance;
    std::map<std::string, engine::Ref<const engine::Object>> mUnitTemps;
    int mIDCount = 0;
};

}  // namespace inkhold
