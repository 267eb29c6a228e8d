/*
 * Plays pooled effects at a point and carries out a unit's death. The hit and death effects share
 * placeAndPlay, which moves the effect before starting it, so its particles begin at the new
 * place.
 */
#include "game/battle/unit_effects.h"

#include "engine/core/error.h"
#include "engine/render/particle_effect.h"
#include "game/battle/base_unit.h"
#include "game/battle/unit_animation.h"
#include "game/battle/unit_manager.h"
#include "game/core/effect_pool.h"
#include "game/core/haptic_pulse.h"

namespace inkhold {
namespace {

void placeAndPlay(engine::Transform* effect, engine::Vec3 position) {
    effect->SetPosition(position);
    PlayParticles(effect->Owner());
}

}  // namespace

void ShowHitEffect(engine::Vec3 position) {
    placeAndPlay(EffectPool::Instance().GetHitEffect(), position);
}

void ShowDieEffect(engine::Vec3 position) {
    placeAndPlay(EffectPool::Instance().GetDieEffect(), position);
}

void PlayParticles(engine::Object& effect) {
    auto* particles =
        effect.GetComponentInChildren<engine::ParticleEffect>(engine::Inactive::Include);
    if (particles == nullptr) {
        throw engine::EngineError("effect \"" + effect.Name() + "\" has no ParticleEffect");
    }
    particles->Play();
}

bool FallOnce(BaseUnit& unit) {
    if (unit.CurState == UnitState::Dead) {
        return false;
    }
    HapticPulse();
    // Set before the removal is scheduled, so a further call returns false and cannot queue a
    // second one.
    unit.CurState = UnitState::Dead;
    UnitManager::Instance().RemoveUnit(unit);
    SetUnitAnimation(unit.Owner(), UnitAnimation::Death);
    ShowDieEffect(unit.GetTransform().Position());
    return true;
}

}  // namespace inkhold
