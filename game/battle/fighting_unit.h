// FightingUnit: the state machine that every fighter shares (knight, hoplite, archer, giant,
// dragon). Once the level runs it finds the nearest opposing unit, walks to it with a navigation
// agent, turns to it and strikes on a timer; the blow itself lands at the attack animation's
// event (OnAnimAttack, published by name). Types differ in their table keys, how they chase, and
// what their blow hits. Frame clock (game time); the registries belong to UnitManager.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/nav/nav_agent.h"
#include "game/battle/base_unit.h"
#include "game/battle/unit_manager.h"

namespace inkhold {

class FightingUnit : public BaseUnit {
public:
    // The opposing unit chased and struck; runtime only, empty until the first search.
    engine::Ref<BaseUnit> CurTarget;
    // Where the hit effect of a blow against this unit is shown.
    engine::Ref<engine::Object> HitPoint;

    // Per-second factor of the turn towards the target while attacking.
    static constexpr float kTurnRate = 1;

    void FirstFrame() override;
    // Attack and HP from the unit table for the player's unit level (the highest level in the
    // max-level trial), for either side; its side's marks (unit_marks.h); then a navigation
    // agent at Speed.
    void OnCreate() override;
    void Waiting() override;
    void FindingTarget() override;
    void Moving() override;
    void Attackking() override;
    void OnDead() override;
    // Takes `attack` off HP, shows the hit and the hit points left, and falls at 0 or below.
    void OnDamage(float attack) override;

    // Called by the attack animation event, and by nothing else in play. The plain blow: the
    // current target (even if it died meanwhile) takes Attack.
    virtual void OnAnimAttack();
    const engine::MethodTable* Methods() const override;

    // The reach test: the distance less both radii (each times its unit's local scale z) is at
    // most AttackDistance.
    bool IsWithinReach(const BaseUnit& target) const;

protected:
    // "Knight", "HopLite", ...: the unit table's stat keys are this name + "Attack" / "HP".
    virtual std::string_view statName() const = 0;
    // The target is out of reach while moving: by default the agent walks a path to it.
    virtual void chase(const BaseUnit& target);
    // A search found no candidate; the unit stays in FindingTarget.
    virtual void onNoTarget() {}

    // Every existing opposing unit that may be within `radius` of `center`, in registry order
    // (see UnitManager::UnitsNear): the area blows' candidates.
    void opposingNear(engine::Vec3 center, float radius, std::vector<BaseUnit*>& out) const;
    engine::NavAgent& agent() const;

private:
    // The nearest opposing unit that exists and is not in state None (Dead ones count); of
    // equally near ones the first in registry order. Null when there is none.
    BaseUnit* getCloseTarget() const;
    void attack();
    void turnTowards(const BaseUnit& target);

    engine::Ref<engine::NavAgent> mAgent;
    // HP as the unit was made, which its health bar is measured against.
    float mStartHP = 0;
};

}  // namespace inkhold
