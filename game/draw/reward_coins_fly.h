// RewardCoinsFly: on the win screen, coins fly from the reward text to the diamond counter when the
// diamonds rise (PlayerData). Paying closes the screen in that frame, so this layer moves beside
// the screen on its first tick, outlives it and destroys itself once the screen and its coins are
// gone. Frame ticks; the coins keep the clocks of AutoFlyItem.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/draw/auto_fly_to.h"

namespace inkhold {

class RewardCoinsFly : public engine::Behaviour {
    ENGINE_COMPONENT(RewardCoinsFly)
    engine::Ref<engine::Object> From;  // the reward text
    engine::Ref<engine::Object> To;    // the diamond counter
    // The coins' owner, a child of this layer; its Target is Landing.
    engine::Ref<AutoFlyTo> Fly;
    // A mark of this layer kept on To while the screen is open, and left there when it closes.
    engine::Ref<engine::Object> Landing;
    int CoinCount = 6;
    float Spread = 300;  // start points spread this far either side of From

    void FirstFrame() override;
    void FrameTick() override;

private:
    void follow();
    void launch();

    engine::Ref<engine::Object> mScreen;
    int mDiamondSeen = 0;
    engine::Vec3 mFromPos;
};

}  // namespace inkhold
