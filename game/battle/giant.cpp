/*
 * Replaces the fighter's path walking with direct steering and its single blow with an area blow.
 * The animation event calls attackTargets, which gathers victims around the current target and
 * then damages them, before the unit returns to Idle.
 */
#include "game/battle/giant.h"

#include "game/battle/blow_lists.h"
#include "game/battle/unit_animation.h"

namespace inkhold {

void Giant::chase(const BaseUnit& target) {
    engine::Vec3 toTarget = target.GetTransform().Position() - GetTransform().Position();
    agent().SetVelocity(engine::Normalize(toTarget) * Speed);
}

void Giant::OnAnimAttack() {
    if (CurTarget) {
        attackTargets();
    }
    SetUnitAnimation(Owner(), UnitAnimation::Idle);
}

void Giant::attackTargets() {
    BaseUnit* target = CurTarget.get();
    // A target that died before the event cancels the whole blow, for its neighbours too.
    if (target == nullptr || target->CurState == UnitState::Dead) {
        return;
    }
    const engine::Vec3 center = target->GetTransform().Position();
    BorrowedBlowLists lists;
    opposingNear(center, AttackArea, lists->candidates);
    for (BaseUnit* unit : lists->candidates) {
        // The search returns units that may be in range, so the exact distance decides.
        if (engine::Distance(center, unit->GetTransform().Position()) <= AttackArea) {
            lists->victims.push_back(unit);
        }
    }
    for (const engine::Ref<BaseUnit>& victim : lists->victims) {
        if (BaseUnit* unit = victim.get()) {
            unit->OnDamage(Attack);
        }
    }
}

}  // namespace inkhold
