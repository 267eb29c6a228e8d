// Knight: the plain melee fighter. Walks a path to the nearest opposing unit and strikes it at
// the attack animation's event. Stats from the unit table's "KnightAttack" and "KnightHP".
// Frame clock.
#pragma once

#include "game/battle/fighting_unit.h"

namespace inkhold {

class Knight : public FightingUnit {
    ENGINE_COMPONENT(Knight)

protected:
    std::string_view statName() const override { return "Knight"; }
};

}  // namespace inkhold
