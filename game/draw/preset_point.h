// PresetPoint: a marker in a level template where an enemy unit or a coin box stands. On its first
// frame it becomes that unit, at the enemy level of the level being played, and goes away.
#pragma once

#include "engine/core/behaviour.h"
#include "game/battle/unit_types.h"

namespace inkhold {

class PresetPoint : public engine::Behaviour {
    ENGINE_COMPONENT(PresetPoint)
    UnitType Type = UnitType::Knight;

    void FirstFrame() override;
};

}  // namespace inkhold
