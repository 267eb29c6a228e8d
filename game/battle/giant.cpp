#include "game/battle/giant.h"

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
    mAttackTargets.clear();
    BaseUnit* target = CurTarget.get();
    if (target == nullptr || target->CurState == UnitState::Dead) {
        return;
    }
    const engine::Vec3 center = target->GetTransform().Position();
    opposingNear(center, AttackArea, mCandidates);
    for (BaseUnit* unit : mCandidates) {
        if (engine::Distance(center, unit->GetTransform().Position()) <= AttackArea) {
            mAttackTargets.push_back(unit);
        }
    }
    for (const engine::Ref<BaseUnit>& victim : mAttackTargets) {
        if (BaseUnit* unit = victim.get()) {
            unit->OnDamage(Attack);
        }
    }
}

}  // namespace inkhold
