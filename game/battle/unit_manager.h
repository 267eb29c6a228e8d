// The registry of live units, one map per side keyed by ID (in registration order, IDs only
// rise). Makes units from cached templates, gives each an ID and its side's collision layer,
// removes dead units one second after they die, empties everything when a level is left or
// restarted (telling the cleared listener, which clears the battle's HUDs), and declares the win
// when the enemy side is empty (win_rule.cpp). Made on first use, kept for the run. Searches
// (unit_search.cpp) go through a spatial index of each side, or, with the reference search, walk
// the registry. Main thread only; registries change only outside enumerations.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/battle/base_unit.h"
#include "game/battle/unit_spatial_index.h"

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

    // The nearest unit of one side (`enemies`: EnemyUnits) to `from`, by 3D distance, that
    // exists and is not in state None (Dead ones count); of equally near ones the first in
    // registry order. Null when there is none. `likely` (may be null), such as the last target,
    // only speeds the search up (see UnitSpatialIndex::Nearest).
    BaseUnit* NearestUnit(bool enemies, engine::Vec3 from, const BaseUnit* likely = nullptr);
    // Every existing unit of one side that may be within `radius` (3D) of `center`, in registry
    // order; the caller applies its exact test. The reference search gives the whole side.
    void UnitsNear(bool enemies, engine::Vec3 center, float radius, std::vector<BaseUnit*>& out);

    // Searches walk the whole registry as they always did instead of asking the spatial index;
    // the two give the same answers. For comparing runs; kept for the process, not reset.
    static void SetReferenceSearch(bool reference) { sReferenceSearch = reference; }

    Registry EnemyUnits;
    Registry PlayerUnits;
    UnitType SelectedUnitType = UnitType::Knight;

    int NextID() const { return mIDCount; }

    // Told at the end of every ClearUnits; it outlives the manager's resets.
    using ClearedListener = std::function<void()>;
    static void SetClearedListener(ClearedListener listener);

private:
    UnitManager() = default;
    static void setLayer(engine::Object& trans, int layer);
    void destroyUnit(const engine::Ref<BaseUnit>& unit);
    // The registry's removal writes "win" before it declares; a hoplite's check does not.
    enum class WinLine { Written, Silent };
    void declareWin(WinLine line);
    Registry& side(bool enemies) { return enemies ? EnemyUnits : PlayerUnits; }
    UnitSpatialIndex& index(bool enemies) { return enemies ? mEnemyIndex : mPlayerIndex; }

    static std::unique_ptr<UnitManager> mInstance;
    static ClearedListener mClearedListener;
    std::map<std::string, engine::Ref<const engine::Object>> mUnitTemps;
    int mIDCount = 0;
    UnitSpatialIndex mEnemyIndex;
    UnitSpatialIndex mPlayerIndex;
    static inline bool sReferenceSearch = false;
};

}  // namespace inkhold
