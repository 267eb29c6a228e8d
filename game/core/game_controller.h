// The state of the level being played: its LevelState, the ink left, the reward earned so far and
// whether it is the max-level trial. Made on first use, kept for the run; values carry over from
// one level to the next until written again. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "game/core/level_state.h"

namespace inkhold {

class GameController {
public:
    static GameController& Instance();
    static void ResetInstance();

    LevelState CurLevelState() const { return mCurLevelState; }
    // Every write of CountingDown also sets up the castle in play (Castal.OnCreate).
    void SetCurLevelState(LevelState state);

    // Fills InkRest with the "Max" of the ink table's record for that ink level.
    void OnSetLevel(int level);
    // Tells the battle screen about a reward just added; RewardThisLevel is raised by the caller.
    void AddRewardThisLevel(float damage);

    int InkRest = 0;
    std::function<void(float)> OnAddReward;
    float RewardThisLevel = 0;
    bool IsTestMaxLevel = false;

private:
    GameController() = default;
    static std::unique_ptr<GameController> mInstance;
    LevelState mCurLevelState = LevelState::Waitting;
};

}  // namespace inkhold
