// The render module without GL: component types for templates, the frame's particle and trail
// steps, the lists of active renderers that the GL renderer walks, the run reset and the check of
// material files (Materials::CheckAll), all wired by the engine installer. Main thread only.
//   StepParticles  the Particles stage  every active ParticleEffect that plays or has particles
//                                       left, game time
//   SampleTrails   the Trails stage     every active TrailEffect, game time, before the renderer
//                                       draws (the Draw stage)
#pragma once

#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Renderer;
class ParticleEffect;
class TrailEffect;

namespace Rendering {

// Registers Camera, Renderer (fields "sharedMaterial", "castShadows"), ModelRenderer,
// ParticleEffect and TrailEffect for templates. Idempotent.
void Install();
// Steps the particle effects that play or have particles left by `deltaTime` seconds.
void StepParticles(float deltaTime);
// Every active trail records where its object is at game time `now`.
void SampleTrails(double now);
// Forgets the active lists (their objects went without hooks) and the cached materials.
void Reset();

// Renderers enabled on active objects, in the order they were enabled. Valid until one is next
// enabled or disabled. A reset empties them.
const std::vector<Ref<Renderer>>& ActiveRenderers();
const std::vector<Ref<ParticleEffect>>& ActiveParticleEffects();
const std::vector<Ref<TrailEffect>>& ActiveTrails();

// [SECTION] Used by the renderers' Enabled() and Disabled()
void Track(Renderer& renderer);
void Untrack(Renderer& renderer);
void Track(ParticleEffect& effect);
void Untrack(ParticleEffect& effect);
void Track(TrailEffect& trail);
void Untrack(TrailEffect& trail);
// From ParticleEffect::Play: the particle step visits only the active effects that play or have
// particles left, since the others would not change; this puts an active effect among them
// (an inactive one is put there when it is enabled).
void StepFromNow(ParticleEffect& effect);

}  // namespace Rendering
}  // namespace engine
