// What a unit shows when it is struck or falls: a pooled hit or death effect placed at a point
// and played (the pulse of a death is HapticPulse, game/core/haptic_pulse.h). The effect pool owns
// the effect objects; they go back to it on their own (AutoHideEffect, real time). Main thread.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace inkhold {

// Takes an effect from the pool, places it at `position` and plays it.
void ShowHitEffect(engine::Vec3 position);
void ShowDieEffect(engine::Vec3 position);

class BaseUnit;

// The death every unit that can fall goes through, once: the pulse, state Dead, the delayed
// removal, the death animation and the death effect. False (and nothing done) when the unit is
// already dead.
bool FallOnce(BaseUnit& unit);

// Plays the ParticleEffect on `effect` or among its children (with their own effects); an object
// without one is an authoring error and throws engine::EngineError naming it.
void PlayParticles(engine::Object& effect);

}  // namespace inkhold
