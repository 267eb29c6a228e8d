/*
 * Turns damage on a coin box into reward. OnCreate sets the hit points and schedules the bar; each
 * hit then moves the effect's end time, pays, plays the pooled effect, lowers HP and updates the
 * bar. The frame tick only compares the clock with that end time. All bar calls go through the one
 * CoinBoxHud, and its absence throws.
 */
#include "game/battle/coin_box.h"

#include "engine/core/error.h"
#include "engine/routine/calls_by_name.h"
#include "engine/time/clock.h"
#include "game/battle/coin_box_hud.h"
#include "game/battle/unit_animation.h"
#include "game/battle/unit_effects.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"

namespace inkhold {
namespace {

CoinBoxHud& hud() {
    CoinBoxHud* instance = CoinBoxHud::Instance.get();
    if (instance == nullptr) {
        throw engine::EngineError("the battle has coin boxes but no CoinBoxHud");
    }
    return *instance;
}

}  // namespace

void CoinBox::OnCreate() {
    const JsonRecord& record =
        Config::Instance().RequirePlayableLevelData(PlayerData::Instance().CurLevel());
    mMaxHp = record.Int("Param");
    HP = static_cast<float>(mMaxHp);
    // Found by name through Methods, so this string must match the entry there.
    engine::DelayedCalls::Invoke(*this, "showHud", kHudDelay);
}

void CoinBox::showHud() {
    hud().AddHud(Owner());
}

void CoinBox::FrameTick() {
    if (!HitEffect) {
        throw engine::EngineError("coin box \"" + Owner().Name() + "\" has no HitEffect");
    }
    // Hits less than 2 s apart keep the effect on without a break, as each one moves the end time.
    const bool beingHit = engine::Time::RealTimeSinceStartup() < mHitStopTime;
    if (HitEffect->ActiveSelf() != beingHit) {
        HitEffect->SetActive(beingHit);
    }
}

void CoinBox::OnDamage(float attack) {
    mHitStopTime = engine::Time::RealTimeSinceStartup() + kHitDisplayTime;
    // The full damage pays, not only the hit points that were left.
    GameController& controller = GameController::Instance();
    controller.RewardThisLevel += attack;
    controller.AddRewardThisLevel(attack);
    if (!HitPoint) {
        throw engine::EngineError("coin box \"" + Owner().Name() + "\" has no HitPoint");
    }
    ShowHitEffect(HitPoint->GetTransform().Position());
    HP -= attack;
    if (HP <= 0) {
        OnDead();
    }
    hud().UpdateHud(Owner(), HP / static_cast<float>(mMaxHp));
}

void CoinBox::OnDead() {
    // A hit after death comes here again, HP still being at or below 0; FallOnce's result decides
    // whether the bar is removed.
    if (FallOnce(*this)) {
        hud().RemoveCoinBoxHud(Owner());
    }
}

const engine::MethodTable* CoinBox::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable().Add("showHud", &CoinBox::showHud);
    return &table;
}

}  // namespace inkhold
