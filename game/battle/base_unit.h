// BaseUnit: the base component of every unit (fighters, the castle, coin boxes). It holds the
// shared stats and state, and turns each frame tick into the operation of the current state.
// Other units deal damage only through OnDamage. Frame clock (game time).
#pragma once

#include "engine/core/behaviour.h"
#include "game/battle/unit_types.h"

namespace inkhold {

class BaseUnit : public engine::Behaviour {
    ENGINE_COMPONENT(BaseUnit)
    int ID = 0;
    bool IsEnemy = false;
    UnitType UType = UnitType::Knight;
    float Speed = 0;
    float Attack = 0;
    float HP = 0;
    float AttackSpeed = 1;
    float AttackDistance = 0;
    float UnitRadius = 0.5f;
    UnitState CurState = UnitState::None;
    float SpeedFactor = 1;
    float AttackSpeedFactor = 1;
    float AttackFactor = 1;
    float HPFactor = 1;

    void FrameTick() override;

    virtual void OnCreate() {}
    virtual void Waiting() {}
    virtual void FindingTarget() {}
    virtual void Moving() {}
    virtual void Attackking() {}
    virtual void OnDead() {}
    virtual void OnDamage(float /*attack*/) {}

    // Game seconds gathered toward the next blow (a fighter's attack timer).
    float AttackTimeCount() const { return mAttackTimeCount; }

protected:
    float mAttackTimeCount = 0;
};

}  // namespace inkhold
