#include "game/battle/unit_effects.h"

#include "engine/core/error.h"
#include "engine/render/particle_effect.h"
#include "game/core/effect_pool.h"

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
    auto* particles = effect.GetComponentInChildren<engine::ParticleEffect>(true);
    if (particles == nullptr) {
        throw engine::EngineError("effect \"" + effect.Name() + "\" has no ParticleEffect");
    }
    particles->Play();
}

}  // namespace inkhold
