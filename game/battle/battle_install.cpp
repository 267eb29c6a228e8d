/*
 * Connects the battle to the engine and the level flow in separate steps: component types with
 * their template fields, readouts of live objects, two listeners, and a reset of shared statics.
 * The readouts take const objects and resolve references as they are read, so a target or archer
 * that is gone shows as null. The listeners look up the castle and the HUD at each call instead of
 * capturing them, so they follow whichever instance is current.
 */
#include "game/battle/battle_install.h"

#include "engine/anim/animator.h"
#include "engine/core/error.h"
#include "engine/scene/field_readout.h"
#include "game/battle/archer.h"
#include "game/battle/arrow.h"
#include "game/battle/base_unit.h"
#include "game/battle/castal.h"
#include "game/battle/coin_box.h"
#include "game/battle/coin_box_hud.h"
#include "game/battle/deactivate_after.h"
#include "game/battle/dragon.h"
#include "game/battle/fighting_unit.h"
#include "game/battle/giant.h"
#include "game/battle/hop_lite.h"
#include "game/battle/hud_manager.h"
#include "game/battle/knight.h"
#include "game/battle/unit_animation.h"
#include "game/battle/unit_manager.h"
#include "game/core/effect_pool.h"
#include "game/core/game_controller.h"

namespace inkhold {

void RegisterUnitComponents(engine::ComponentRegistry& registry) {
    // CurTarget and the m-fields are runtime state, not template fields.
    registry.Register<Knight>().Inherit<BaseUnit>().Field("HitPoint", &Knight::HitPoint);
    // The inherited type is BaseUnit, which has no HitPoint, so each unit type lists that field
    // itself.
    registry.Register<HopLite>().Inherit<BaseUnit>().Field("HitPoint", &HopLite::HitPoint);
    registry.Register<Archer>().Inherit<BaseUnit>().Field("HitPoint", &Archer::HitPoint);
    registry.Register<Giant>()
        .Inherit<BaseUnit>()
        .Field("AttackArea", &Giant::AttackArea)
        .Field("HitPoint", &Giant::HitPoint);
    registry.Register<Dragon>()
        .Inherit<BaseUnit>()
        .Field("CosLowLimit", &Dragon::CosLowLimit)
        .Field("CosHighLimit", &Dragon::CosHighLimit)
        .Field("HitPoint", &Dragon::HitPoint);
    registry.Register<CoinBox>()
        .Inherit<BaseUnit>()
        .Field("HitEffect", &CoinBox::HitEffect)
        .Field("HitPoint", &CoinBox::HitPoint);
    // From is left out because the archer sets it at each shot; it overwrites Damage then too.
    registry.Register<Arrow>()
        .Field("Speed", &Arrow::Speed)
        .Field("UpSpeed", &Arrow::UpSpeed)
        .Field("Damage", &Arrow::Damage);
    registry.Register<CoinBoxHud>().Field("Temp", &CoinBoxHud::Temp);
    registry.Register<HudManager>();
    registry.Register<DeactivateAfter>().Field("Delay", &DeactivateAfter::Delay);
}

void RegisterBattleReadouts() {
    using V = engine::ReadoutValue;
    engine::FieldReadout::Register<BaseUnit>([](const BaseUnit& unit, engine::ReadoutFields& out) {
        out.Add("id", V::Int(unit.ID))
            .Add("side", V::Text(unit.IsEnemy ? "enemy" : "player"))
            .Add("type", V::Enum(unit.UType))
            .Add("state", V::Enum(unit.CurState))
            .Add("hp", V::Number(unit.HP))
            .Add("attack", V::Number(unit.Attack))
            .Add("facing", V::Of(unit.Owner().GetTransform().Forward()));
    });
    engine::FieldReadout::Register<FightingUnit>([](const FightingUnit& fighter,
                                                    engine::ReadoutFields& out) {
        const BaseUnit* target = fighter.CurTarget.get();
        const auto* animator = fighter.Owner().GetComponent<engine::Animator>();
        // The animator holds the animation as a plain integer, cast back here to be shown by name;
        // a fighter without an Animator gives null.
        out.Add("target", target ? V::Int(target->ID) : V::Null())
            .Add("attackTimer", V::Number(fighter.AttackTimeCount()))
            .Add("animation",
                 animator ? V::Enum(static_cast<UnitAnimation>(animator->GetInteger("animation")))
                          : V::Null());
    });
    engine::FieldReadout::Register<Arrow>([](const Arrow& arrow, engine::ReadoutFields& out) {
        // Returning to the pool does not clear From, so an idle arrow can still name its last
        // archer; a spare that never flew gives null.
        const Archer* archer = arrow.From.get();
        out.Add("damage", V::Number(arrow.Damage))
            .Add("archer", archer ? V::Int(archer->ID) : V::Null());
    });
    engine::FieldReadout::Register<AutoHideEffect>(
        [](const AutoHideEffect& effect, engine::ReadoutFields& out) {
            out.Add("effect", V::Enum(effect.Type)).Add("hideTime", V::Number(effect.HideTime));
        });
}

void InstallBattleListeners() {
    GameController::SetLevelPlacedListener([] {
        Castal* castle = Castal::Instance.get();
        // Losing a level goes through the castle, so a scene without one stops here with an error.
        if (castle == nullptr) {
            throw engine::EngineError("the battle scene has no castle (Castal) to set up");
        }
        castle->OnCreate();
    });
    UnitManager::SetClearedListener([] {
        // A scene without a CoinBoxHud is accepted, as there are no bars to clear.
        if (CoinBoxHud* hud = CoinBoxHud::Instance.get()) {
            hud->ClearCoinBoxHuds();
        }
    });
}

void ResetUnitStatics() {
    // This also drops the spares and sets the count of made arrows to 0, so the next run makes
    // arrows singly again until the count passes 32.
    Arrow::ClearArrowPool();
    // With the template forgotten, the next arrow that has to be copied loads it again.
    Arrow::ArrowTemp = nullptr;
    CoinBoxHud::Instance = nullptr;
}

}  // namespace inkhold
