/*
 * Sends the enum's number to the controller, Attack as 2 and Death as 3, so reordering the enum
 * would play the wrong clips.
 */
#include "game/battle/unit_animation.h"

#include "engine/anim/animator.h"
#include "engine/core/error.h"

namespace inkhold {

void SetUnitAnimation(engine::Object& unit, UnitAnimation value) {
    auto* animator = unit.GetComponent<engine::Animator>();
    if (animator == nullptr) {
        throw engine::EngineError("unit \"" + unit.Name() + "\" has no Animator");
    }
    animator->SetInteger("animation", static_cast<int>(value));
}

}  // namespace inkhold
