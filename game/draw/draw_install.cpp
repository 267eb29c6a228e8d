#include "game/draw/draw_install.h"

#include "game/draw/draw.h"
#include "game/draw/preset_point.h"
#include "game/draw/soldier.h"
#include "game/draw/unit_select_area.h"

namespace inkhold {

void RegisterDrawComponents(engine::ComponentRegistry& registry) {
    registry.Register<Draw>()
        .Field("LineRoot", &Draw::LineRoot)
        .Field("LineItem", &Draw::LineItem)
        .Field("Ground", &Draw::Ground)
        .Field("SoldierItem", &Draw::SoldierItem)
        .Field("ItemSize", &Draw::ItemSize);
    registry.Register<Soldier>().Field("Speed", &Soldier::Speed);
    registry.Register<PresetPoint>().Field("Type", &PresetPoint::Type);
    registry.Register<UnitSelectArea>();
    registry.Register<SelectGrid>()
        .Field("Type", &SelectGrid::Type)
        .Field("SelectMark", &SelectGrid::SelectMark);
}

void ResetDrawStatics() {
    SelectGrid::CurSelect = nullptr;
}

}  // namespace inkhold
