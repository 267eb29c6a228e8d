// The render module without GL: component types for templates, the frame's particle and trail
// steps, the lists of active renderers that the GL renderer walks, the reset hook and the check
// of material files. Install() is called once at start-up; main thread only.
//   render.particles  FrameStage::AgentsAndAnimation  every active ParticleEffect that plays or
//                                                   has particles left, game time
//   render.trails     FrameStage::Render              every active TrailEffect, game time, before
//                                                   the GL renderer (which the app adds later)
#pragma once

#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Renderer;
class ParticleEffect;
class TrailEffect;

namespace Rendering {

// Registers Renderer (fields "sharedMaterial", "castShadows"), ModelRenderer, ParticleEffect and
// TrailEffect, the systems above, the reset hook "render" and the content check
// "render.materials". Idempotent.
void Install();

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
