/*
 * Places an object in the drawing order relative to a base: base 100 with Depth 5 gives 105, with
 * Depth -5 gives 95.
 */
#include "game/effects/render_sorting.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace inkhold {

void RenderSorting::SetDepth(int mainSorting) {
    auto* canvas = Owner().GetOrAddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = mainSorting + Depth;
}

}  // namespace inkhold
