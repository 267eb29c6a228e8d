#include "game/battle/unit_marks.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/model_renderer.h"
#include "game/battle/base_unit.h"

namespace inkhold {
namespace {

// How far the ring reaches past the unit's own radius, in its model's units: just outside the
// body, so that it shows round the feet.
constexpr float kRingMargin = 0.15f;

}  // namespace

void ShowUnitMarks(BaseUnit& unit, float startHP) {
    auto* model = unit.Owner().GetComponent<engine::ModelRenderer>();
    if (model == nullptr) {
        return;
    }
    const engine::Color side = unit.IsEnemy ? kEnemyMarkColor : kPlayerMarkColor;
    const bool standing = unit.HP > 0;
    model->ringColor = standing ? side : engine::Color::Clear();
    model->ringRadius = unit.UnitRadius + kRingMargin;
    model->barVisible = standing && unit.HP < startHP;
    model->barFill = startHP > 0 ? std::clamp(unit.HP / startHP, 0.0f, 1.0f) : 0.0f;
    model->barColor = {side.r, side.g, side.b, 1};
}

}  // namespace inkhold
