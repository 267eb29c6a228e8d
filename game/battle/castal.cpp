#include "game/battle/castal.h"

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/routine/calls_by_name.h"
#include "engine/ui/image.h"
#include "engine/ui/world_anchor.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"

namespace inkhold {

engine::Ref<Castal> Castal::Instance;

void Castal::Created() {
    if (!Instance) {
        Instance = this;
    }
}

void Castal::OnCreate() {
    UnitManager::Instance().AddCastle(*this);
    int level = GameController::Instance().IsTestMaxLevel ? Config::Instance().GetUnitMaxLevel()
                                                          : PlayerData::Instance().UnitLevel();
    mMaxHP = Config::Instance().RequireUnitData(level).Int("CastleHP");
    HP = static_cast<float>(mMaxHP);
    // The bar shows, full and in place, from the countdown's first frame; the scheduled showHud
    // then finds it so.
    showHud();
    engine::DelayedCalls::Invoke(*this, "showHud", 0.2);
}

void Castal::showHud() {
    if (!Hud) {
        throw engine::EngineError("the castle \"" + Owner().Name() + "\" has no Hud");
    }
    Hud->SetActive(true);
    // Placed from its world point now and again every frame, so the bar stays over the castle
    // when the camera, the window or the canvas scale changes.
    if (HudInitPoint) {
        engine::AnchorOverWorldObject(*Hud, *HudInitPoint);
    }
    setFill(1);
}

void Castal::setFill(float fraction) {
    engine::Object* image = Hud ? Hud->GetTransform().Find("Image") : nullptr;
    auto* fill = image ? image->GetComponent<engine::Image>() : nullptr;
    if (fill == nullptr) {
        throw engine::EngineError("the castle's Hud has no filled child \"Image\"");
    }
    fill->fillAmount = fraction;
}

void Castal::OnDamage(float attack) {
    HP -= attack;
    setFill(mMaxHP > 0 ? HP / static_cast<float>(mMaxHP) : 0.0f);
    if (HP <= 0) {
        OnDead();
    }
}

void Castal::OnDead() {
    // The castle writes its line at every fatal hit; whether the level is lost is settled by
    // whichever end came first.
    engine::Log::Info("lose");
    GameController::Instance().SettleLevel(LevelState::Lose);
}

const engine::MethodTable* Castal::Methods() const {
    static const engine::MethodTable table = engine::MethodTable().Add("showHud", &Castal::showHud);
    return &table;
}

}  // namespace inkhold
