/*
 * Finds one side's nearest unit, or those that may be in reach, through that side's spatial index,
 * or by walking its whole registry when sReferenceSearch is set.
 */
#include <vector>

#include "game/battle/unit_manager.h"

namespace inkhold {

BaseUnit* UnitManager::NearestUnit(bool enemies, engine::Vec3 from, const BaseUnit* likely) {
    if (!sReferenceSearch) {
        return index(enemies).Nearest(side(enemies), from, likely);
    }
    BaseUnit* best = nullptr;
    float bestDistance = 0;
    for (const auto& [id, candidate] : side(enemies)) {
        BaseUnit* unit = candidate.get();
        if (unit == nullptr || unit->CurState == UnitState::None) {
            continue;
        }
        float distance = engine::Distance(from, unit->GetTransform().Position());
        // Strictly less, so the lowest ID wins a tie as in the index: with units 3 and 7 both 5
        // away, 3 stays.
        if (best == nullptr || distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    return best;
}

void UnitManager::UnitsNear(bool enemies, engine::Vec3 center, float radius,
                            std::vector<BaseUnit*>& out) {
    if (!sReferenceSearch) {
        index(enemies).Near(side(enemies), center, radius, out);
        return;
    }
    // The walk ignores `center` and `radius` and keeps units in state None, so callers must still
    // test distance and state themselves.
    out.clear();
    for (const auto& [id, candidate] : side(enemies)) {
        if (BaseUnit* unit = candidate.get()) {
            out.push_back(unit);
        }
    }
}

}  // namespace inkhold
