// Giant: the slow area fighter. Steers straight at its target (agent velocity, no path) and its
// blow lands on every opposing unit within AttackArea of the current target, whatever their
// state, each taking the full Attack. Victims are collected before any is damaged, so the
// registry is never changed while it is read. Stats from "GiantAttack" and "GiantHP". Frame clock.
#pragma once

#include "game/battle/fighting_unit.h"

namespace inkhold {

class Giant : public FightingUnit {
    ENGINE_COMPONENT(Giant)

    // World units around the current target's position; the edge counts as inside.
    float AttackArea = 0;

    void OnAnimAttack() override;

protected:
    std::string_view statName() const override { return "Giant"; }
    // Velocity towards the target at Speed, re-aimed every tick.
    void chase(const BaseUnit& target) override;

private:
    void attackTargets();
};

}  // namespace inkhold
