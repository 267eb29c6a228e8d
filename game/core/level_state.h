// The state of the level in play, held by GameController.
#pragma once

#include "engine/scene/fields.h"

namespace inkhold {

enum class LevelState { Waitting = 0, CountingDown = 1, Running = 2, Win = 3, Lose = 4 };

}  // namespace inkhold

ENGINE_ENUM_NAMES(inkhold::LevelState, "Waitting", "CountingDown", "Running", "Win", "Lose")
