// The state of the level being played: its LevelState, the ink left, the reward earned so far and
// whether it is the max-level trial. Made on first use, kept for the run; values carry over from
// one level to the next until written again. A level ends once: the first of Win and Lose settles
// it, and the screen side, told through the settled listener, shows the end screen. Main thread
// only.
#pragma once

#include <functional>
#include <memory>

#include "game/core/level_state.h"

namespace inkhold {

// Why a lift of the finger placed no soldier.
enum class StrokeRefusal { TooShort, NoInk, OffTheField };

class GameController {
public:
    static GameController& Instance();
    static void ResetInstance();

    LevelState CurLevelState() const { return mCurLevelState; }
    // Every write of CountingDown also sets up the castle in play (Castal.OnCreate), through the
    // level placed listener.
    void SetCurLevelState(LevelState state);

    // Ends the level in play with Win or Lose and tells the settled listener. The first outcome
    // holds: a level already lost is never won afterwards, nor a won one lost. Settling again with
    // the same outcome repeats the write and the call (the end screen ignores a second opening).
    // Returns whether the outcome was taken.
    bool SettleLevel(LevelState outcome);
    // Whether the level in play has already ended with the other outcome than `outcome`.
    bool IsSettledOtherwise(LevelState outcome) const;
    // The screen side's answer to a settled level; it outlives the controller's resets.
    using SettledListener = std::function<void(LevelState outcome)>;
    static void SetSettledListener(SettledListener listener);

    // Rises each time a level is placed (every write of CountingDown), so that what belongs to one
    // level (a stroke in progress) can tell that another has started.
    int PlacedLevels() const { return mPlacedLevels; }

    // What the battle side does at each placed level (the castle's set-up), called on every write
    // of CountingDown; and what the screen side does when a payment lowered InkRest (the battle
    // screen redraws its ink bars). Both outlive the controller's resets.
    using LevelPlacedListener = std::function<void()>;
    static void SetLevelPlacedListener(LevelPlacedListener listener);
    using InkSpentListener = std::function<void()>;
    static void SetInkSpentListener(InkSpentListener listener);
    // Tells the screen side that InkRest was just lowered by a payment.
    void NotifyInkSpent();

    // Tells the screen side that a lift placed nobody, and why.
    void NotifyStrokeRefused(StrokeRefusal why);
    using StrokeRefusedListener = std::function<void(StrokeRefusal why)>;
    static void SetStrokeRefusedListener(StrokeRefusedListener listener);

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
    int mPlacedLevels = 0;
    static SettledListener mSettledListener;
    static LevelPlacedListener mLevelPlacedListener;
    static InkSpentListener mInkSpentListener;
    static StrokeRefusedListener mStrokeRefusedListener;
};

}  // namespace inkhold
