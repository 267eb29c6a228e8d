/*
 * Keeps the state of the level in play and passes its changes on to listeners. SettleLevel checks
 * an outcome, then writes it through SetCurLevelState; writing CountingDown there counts a new
 * level and calls the placed listener. The listeners are static, so ResetInstance drops the state
 * and the counts but leaves them registered.
 */
#include "game/core/game_controller.h"

#include <string>
#include <utility>

#include "engine/core/error.h"
#include "game/core/config.h"

namespace inkhold {

std::unique_ptr<GameController> GameController::mInstance;
GameController::SettledListener GameController::mSettledListener;
GameController::LevelPlacedListener GameController::mLevelPlacedListener;
GameController::InkSpentListener GameController::mInkSpentListener;
GameController::StrokeRefusedListener GameController::mStrokeRefusedListener;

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
        ++mPlacedLevels;
        // State and count are already written here, so a listener that reads them sees the new
        // level.
        if (mLevelPlacedListener) {
            mLevelPlacedListener();
        }
    }
}

// False while the level is undecided. With the state at Lose, asking about Win gives true and
// asking about Lose gives false.
bool GameController::IsSettledOtherwise(LevelState outcome) const {
    return (mCurLevelState == LevelState::Win || mCurLevelState == LevelState::Lose) &&
           mCurLevelState != outcome;
}

bool GameController::SettleLevel(LevelState outcome) {
    // Checked first because SetCurLevelState takes any state, and CountingDown would even count as
    // a new level.
    if (outcome != LevelState::Win && outcome != LevelState::Lose) {
        throw engine::EngineError("a level can only be settled as Win or Lose");
    }
    if (IsSettledOtherwise(outcome)) {
        return false;
    }
    SetCurLevelState(outcome);
    if (mSettledListener) {
        mSettledListener(outcome);
    }
    return true;
}

void GameController::SetSettledListener(SettledListener listener) {
    mSettledListener = std::move(listener);
}

void GameController::SetLevelPlacedListener(LevelPlacedListener listener) {
    mLevelPlacedListener = std::move(listener);
}

void GameController::SetInkSpentListener(InkSpentListener listener) {
    mInkSpentListener = std::move(listener);
}

void GameController::NotifyInkSpent() {
    if (mInkSpentListener) {
        mInkSpentListener();
    }
}

void GameController::SetStrokeRefusedListener(StrokeRefusedListener listener) {
    mStrokeRefusedListener = std::move(listener);
}

void GameController::NotifyStrokeRefused(StrokeRefusal why) {
    if (mStrokeRefusedListener) {
        mStrokeRefusedListener(why);
    }
}

void GameController::OnSetLevel(int level) {
    // Records are keyed by the level as text, so 3 is looked up as "3". A missing one throws
    // before InkRest is written.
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
