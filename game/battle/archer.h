// Archer: the ranged fighter. Searches, chases and times its blows like the knight; its blow is an
// arrow from the shared pool, launched from its child "ArrowStart" at the attack animation's
// event, trailing red for the enemy side and blue for the player's. Stats from "ArcherAttack" and
// "ArcherHP". Frame clock.
#pragma once

#include "engine/core/math.h"
#include "game/battle/fighting_unit.h"

namespace inkhold {

class Archer : public FightingUnit {
    ENGINE_COMPONENT(Archer)

    static constexpr engine::Color kEnemyTrail{1, 0, 0, 1};
    static constexpr engine::Color kPlayerTrail{0, 0, 1, 1};

    // Shoots at the current target if there is one (an arrow of the pool, Damage = Attack).
    void OnAnimAttack() override;

protected:
    std::string_view statName() const override { return "Archer"; }
};

}  // namespace inkhold
