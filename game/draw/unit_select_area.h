// A row of selection display units on the battlefield, one per unit type the level offers; tapping
// one selects that type for the next stroke and moves the one shown selection mark to it. The
// area's children are the places (and marks) of the display units, in order.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "game/battle/unit_types.h"

namespace inkhold {

class UnitSelectArea : public engine::Behaviour {
    ENGINE_COMPONENT(UnitSelectArea)
    // Builds the row for the current level.
    void SetSelectUnit();
    // Builds the row on its first frame, so that a scene holding an area shows it at once.
    void FirstFrame() override { SetSelectUnit(); }

    const std::vector<engine::Ref<engine::Object>>& Selection() const { return mSelection; }

private:
    std::vector<engine::Ref<engine::Object>> mSelection;
};

class SelectGrid : public engine::Behaviour {
    ENGINE_COMPONENT(SelectGrid)
    // The selection mark shown now, shared by every area.
    static engine::Ref<engine::Object> CurSelect;
    UnitType Type = UnitType::Knight;
    engine::Ref<engine::Object> SelectMark;

    // The release of a press that began on this figure selects it, wherever the finger lifts.
    void PointerUp(const engine::PointerEvent& event) override;
};

}  // namespace inkhold
