/*
 * Requests the win check whenever a search comes back empty, unless the level is already won.
 */
#include "game/battle/hop_lite.h"

#include "game/core/game_controller.h"

namespace inkhold {

void HopLite::onNoTarget() {
    if (GameController::Instance().CurLevelState() != LevelState::Win) {
        UnitManager::Instance().CheckWin();
    }
}

}  // namespace inkhold
