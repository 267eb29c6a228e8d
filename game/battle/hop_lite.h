// HopLite: the knight's twin with its own table keys ("HopLiteAttack", "HopLiteHP"), and one
// extra step: a search that finds nobody asks UnitManager to declare the win at once, without
// waiting for the last enemy's removal. Frame clock.
#pragma once

#include "game/battle/fighting_unit.h"

namespace inkhold {

class HopLite : public FightingUnit {
    ENGINE_COMPONENT(HopLite)

protected:
    std::string_view statName() const override { return "HopLite"; }
    void onNoTarget() override;
};

}  // namespace inkhold
