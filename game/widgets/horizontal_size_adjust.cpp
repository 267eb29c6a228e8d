/*
 * Recomputes one rectangle's width from another's at each frame tick, such as 200 with an Offset
 * of -20 giving 180, and skips the tick while either is missing.
 */
#include "game/widgets/horizontal_size_adjust.h"

#include "engine/core/object.h"

namespace inkhold {

void HorizontalSizeAdjust::FrameTick() {
    engine::RectTransform* target = Target.get();
    auto* own = Owner().GetComponent<engine::RectTransform>();
    if (target == nullptr || own == nullptr) {
        return;
    }
    own->SetSize({target->Size().x + Offset, own->Size().y});
}

}  // namespace inkhold
