/*
 * Binds component types, and the text names of their fields, to the C++ members behind them.
 * RegisterDrawComponents makes a single pass over the registry, while ResetDrawStatics clears
 * state that belongs to a class rather than to an object, which no component's own lifetime would
 * clear.
 */
#include "game/draw/draw_install.h"

#include "engine/anim/curve_field.h"
#include "game/draw/auto_fly_item.h"
#include "game/draw/auto_fly_to.h"
#include "game/draw/blin_out_area.h"
#include "game/draw/draw.h"
#include "game/draw/preset_point.h"
#include "game/draw/reward_coins_fly.h"
#include "game/draw/soldier.h"
#include "game/draw/unit_select_area.h"

namespace inkhold {

void RegisterDrawComponents(engine::ComponentRegistry& registry) {
    // The text name and the member pointer are separate, so renaming a member does not change the
    // name it is registered under.
    registry.Register<Draw>()
        .Field("LineRoot", &Draw::LineRoot)
        .Field("LineItem", &Draw::LineItem)
        .Field("Ground", &Draw::Ground)
        .Field("SoldierItem", &Draw::SoldierItem)
        .Field("ItemSize", &Draw::ItemSize)
        .Field("MarkerItem", &Draw::MarkerItem)
        .Field("UnpaidMarkerItem", &Draw::UnpaidMarkerItem);
    // The target point and moving flag stay unregistered because ToTargetPos sets them during
    // play.
    registry.Register<Soldier>().Field("Speed", &Soldier::Speed);
    registry.Register<PresetPoint>().Field("Type", &PresetPoint::Type);
    // No fields: the row is built at run time by SetSelectUnit from the current level's record.
    registry.Register<UnitSelectArea>();
    registry.Register<SelectGrid>()
        .Field("Type", &SelectGrid::Type)
        .Field("SelectMark", &SelectGrid::SelectMark);
    registry.Register<AutoFlyItem>()
        .Field("CurState", &AutoFlyItem::CurState)
        .Field("Target", &AutoFlyItem::Target)
        .Field("Speed", &AutoFlyItem::Speed)
        .Field("XJumpCurve", &AutoFlyItem::XJumpCurve)
        .Field("XJumpScale", &AutoFlyItem::XJumpScale)
        .Field("YJumpCurve", &AutoFlyItem::YJumpCurve)
        .Field("YJumpScale", &AutoFlyItem::YJumpScale)
        .Field("Duration", &AutoFlyItem::Duration);
    registry.Register<AutoFlyTo>()
        .Field("Item", &AutoFlyTo::Item)
        .Field("Target", &AutoFlyTo::Target);
    // mScreen, mDiamondSeen and mFromPos are left out, since FirstFrame fills them from the
    // running scene.
    registry.Register<RewardCoinsFly>()
        .Field("From", &RewardCoinsFly::From)
        .Field("To", &RewardCoinsFly::To)
        .Field("Fly", &RewardCoinsFly::Fly)
        .Field("Landing", &RewardCoinsFly::Landing)
        .Field("CoinCount", &RewardCoinsFly::CoinCount)
        .Field("Spread", &RewardCoinsFly::Spread);
    registry.Register<BlinOutArea>()
        .Field("Img", &BlinOutArea::Img)
        .Field("Speed", &BlinOutArea::Speed);
}

// CurSelect is static and keeps its value from one area to the next. Once it is null, the next
// SetSelectUnit has no earlier mark to switch off.
void ResetDrawStatics() {
    SelectGrid::CurSelect = nullptr;
}

}  // namespace inkhold
