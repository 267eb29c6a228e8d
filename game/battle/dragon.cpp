#include "game/battle/dragon.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/render/particle_effect.h"
#include "game/battle/blow_lists.h"
#include "game/battle/unit_animation.h"
#include "game/battle/unit_effects.h"

namespace inkhold {

void Dragon::OnCreate() {
    FightingUnit::OnCreate();
    // Without an "Effect" the first breath reports it (showBreath).
    if (engine::Object* effect = GetTransform().Find("Effect")) {
        if (auto* particles =
                effect->GetComponentInChildren<engine::ParticleEffect>(engine::Inactive::Include)) {
            particles->ReserveAll();
        }
    }
}

void Dragon::OnAnimAttack() {
    if (CurTarget) {
        attackTargets();
    }
    showBreath();
    SetUnitAnimation(Owner(), UnitAnimation::Idle);
}

void Dragon::attackTargets() {
    BaseUnit* target = CurTarget.get();
    if (target == nullptr || target->CurState == UnitState::Dead) {
        return;
    }
    const engine::Transform& own = GetTransform();
    const engine::Vec3 position = own.Position();
    const engine::Vec3 forward = own.Forward();
    // The current target's radius (times the dragon's own scale) serves for every candidate.
    const float allowance = target->UnitRadius * own.LocalScale().z + UnitRadius;
    BorrowedBlowLists lists;
    opposingNear(position, AttackDistance + allowance, lists->candidates);
    for (BaseUnit* unit : lists->candidates) {
        engine::Vec3 toUnit = unit->GetTransform().Position() - position;
        if (engine::Length(toUnit) - allowance > AttackDistance) {
            continue;
        }
        // Clamped: the float cosine of a unit dead ahead can come out a hair above 1, and a
        // cone whose high limit is 1 must still keep it.
        float cosine = std::clamp(engine::Dot(engine::Normalize({toUnit.x, 0, toUnit.z}), forward),
                                  -1.0f, 1.0f);
        if (CosLowLimit <= cosine && cosine <= CosHighLimit) {
            lists->victims.push_back(unit);
        }
    }
    for (const engine::Ref<BaseUnit>& victim : lists->victims) {
        if (BaseUnit* unit = victim.get()) {
            unit->OnDamage(Attack);
        }
    }
}

void Dragon::showBreath() {
    engine::Object* effect = GetTransform().Find("Effect");
    if (effect == nullptr) {
        throw engine::EngineError("dragon \"" + Owner().Name() + "\" has no child \"Effect\"");
    }
    effect->SetActive(true);
    PlayParticles(*effect);
}

}  // namespace inkhold
