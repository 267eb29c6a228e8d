// HudManager: a marker on the battle HUD; it has no fields and does nothing on its ticks.
#pragma once

#include "engine/core/behaviour.h"

namespace inkhold {

class HudManager : public engine::Behaviour {
    ENGINE_COMPONENT(HudManager)
};

}  // namespace inkhold
