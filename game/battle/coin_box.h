// CoinBox: a unit of the enemy side that does not fight. It stands where the level put it, is a
// target like any enemy, and pays the full damage of every hit into the level's reward, also the
// killing blow and hits after its death. Its bar on the screen is kept by CoinBoxHud. Its own
// frame tick replaces the state dispatch. Real time for the hit display, game time for the
// delayed bar.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/battle/base_unit.h"

namespace inkhold {

class CoinBox : public BaseUnit {
    ENGINE_COMPONENT(CoinBox)

    static constexpr double kHitDisplayTime = 2;  // seconds of real time after the last hit
    static constexpr double kHudDelay = 0.2;

    // Shown while the box is being hit (coins bursting out).
    engine::Ref<engine::Object> HitEffect;
    // Where the pooled hit effect of each hit is played.
    engine::Ref<engine::Object> HitPoint;

    // Hit points from the level's "Param" (the current level's record), then its bar 0.2 s later.
    void OnCreate() override;
    void OnDamage(float attack) override;
    void OnDead() override;
    void FrameTick() override;
    const engine::MethodTable* Methods() const override;

    int MaxHp() const { return mMaxHp; }

private:
    void showHud();

    double mHitStopTime = 0;
    int mMaxHp = 0;
};

}  // namespace inkhold
