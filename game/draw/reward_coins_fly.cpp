/*
 * Watches the diamond count each frame and turns a rise into a row of flying coins. While the
 * screen exists, follow() refreshes the start and landing points; afterwards the last ones stay in
 * use.
 */
#include "game/draw/reward_coins_fly.h"

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/core/player_data.h"
#include "game/draw/fly_space.h"

namespace inkhold {

void RewardCoinsFly::FirstFrame() {
    // The parent must be stored before the layer is moved, as Parent() then returns something
    // else.
    mScreen = Owner().Parent();
    mDiamondSeen = PlayerData::Instance().Diamond();
    follow();
    if (mScreen) {
        engine::Object* besideScreen = mScreen->Parent();
        if (auto* rect = Owner().GetComponent<engine::RectTransform>()) {
            rect->SetParent(besideScreen, engine::Placement::KeepWorld);
        } else {
            Owner().SetParent(besideScreen, engine::Placement::KeepWorld);
        }
    }
}

void RewardCoinsFly::FrameTick() {
    if (mScreen) {
        follow();
    }
    int diamond = PlayerData::Instance().Diamond();
    if (diamond > mDiamondSeen) {
        launch();
    }
    // Falls are recorded too, so going from 50 to 30 and then to 45 launches coins.
    mDiamondSeen = diamond;
    // Checked after launch(), which switches Fly on, so a rise seen in the tick the screen
    // vanishes still keeps this layer alive.
    bool coinsInFlight = Fly && Fly->Owner().ActiveSelf();
    if (!mScreen && !coinsInFlight) {
        Owner().Destroy();
    }
}

void RewardCoinsFly::follow() {
    if (From) {
        mFromPos = FlyPosition(*From);
    }
    if (To && Landing) {
        SetFlyPosition(*Landing, FlyPosition(*To));
    }
}

void RewardCoinsFly::launch() {
    if (!Fly) {
        engine::Log::Error(engine::Str("RewardCoinsFly on \"", Owner().Name(), "\": no Fly"));
        return;
    }
    Fly->Owner().SetActive(true);
    for (int i = 0; i < CoinCount; ++i) {
        Fly->AddItem(RowPoint(mFromPos, i, CoinCount, Spread));
    }
}

}  // namespace inkhold
