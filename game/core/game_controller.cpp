#include "game/core/game_controller.h"

#include <string>

#include "engine/core/error.h"
#include "game/battle/castal.h"
#include "game/core/config.h"

namespace inkhold {

std::unique_ptr<GameController> GameController::mInstance;

GameController& GameController::Instance() {
    if (!mInstance) {
        mInstance.reset(new GameController());
    }
    return *mInstance;
}

void GameController::ResetInstance() {
    mInstance.reset();
}

void GameController::SetCurLevelState(LevelState state) {
    mCurLevelState = state;
    if (state == LevelState::CountingDown) {
        Castal* castle = Castal::Instance.get();
        if (castle == nullptr) {
            throw engine::EngineError("the battle scene has no castle (Castal) to set up");
        }
        castle->OnCreate();
    }
}

void GameController::OnSetLevel(int level) {
    const JsonRecord* ink = Config::Instance().GetInkConfig(std::to_string(level));
    if (ink == nullptr) {
        throw engine::ContentError("Configs/Ink", "record " + std::to_string(level), "missing");
    }
    InkRest = ink->Int("Max");
}

void GameController::AddRewardThisLevel(float damage) {
    if (OnAddReward) {
        OnAddReward(damage);
    }
}

}  // namespace inkhold
