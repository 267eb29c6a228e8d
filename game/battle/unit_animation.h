// The values a unit writes to the integer parameter "animation" of its animation controller, and
// the one call that writes them. The controller (content) maps each value to a clip; the attack
// clip raises OnAnimAttack at the moment of the blow. Frame clock.
#pragma once

#include "engine/core/object.h"
#include "engine/scene/fields.h"

namespace inkhold {

enum class UnitAnimation { Idle = 0, Moving = 1, Attack = 2, Death = 3 };

// Writes the value to the Animator on the unit's object; an object without one is an authoring
// error of its template and throws engine::EngineError naming it.
void SetUnitAnimation(engine::Object& unit, UnitAnimation value);

}  // namespace inkhold

ENGINE_ENUM_NAMES(inkhold::UnitAnimation, "Idle", "Moving", "Attack", "Death")
