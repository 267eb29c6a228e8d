// The win rule: a level is won when no enemy is left, unless its castle has already fallen.
#include "engine/core/log.h"
#include "game/battle/unit_manager.h"
#include "game/core/game_controller.h"

namespace inkhold {

void UnitManager::CheckWin() {
    if (EnemyUnits.empty()) {
        declareWin(WinLine::Silent);
    }
}

void UnitManager::declareWin(WinLine line) {
    // A level whose castle has already fallen stays lost: no line, no win screen, no reward.
    GameController& game = GameController::Instance();
    if (game.IsSettledOtherwise(LevelState::Win)) {
        return;
    }
    if (line == WinLine::Written) {
        engine::Log::Info("win");
    }
    game.SettleLevel(LevelState::Win);
}

}  // namespace inkhold
