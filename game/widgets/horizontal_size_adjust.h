// HorizontalSizeAdjust: keeps its rectangle as wide as `Target`'s plus `Offset`, every frame tick,
// with no check whether anything changed; its own height stays. The scene sets the target.
// Frame ticks; main thread only.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

class HorizontalSizeAdjust : public engine::Behaviour {
    ENGINE_COMPONENT(HorizontalSizeAdjust)
    engine::Ref<engine::RectTransform> Target;
    float Offset = 0;

    void FrameTick() override;
};

}  // namespace inkhold
