// CircleChoose: a placeholder for a picker that would centre the chosen item of a row. It holds
// its settings so that scenes can already place it, and does nothing when it runs. Main thread
// only; no clock.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

class CircleChoose : public engine::Behaviour {
    ENGINE_COMPONENT(CircleChoose)
    float CenterPos = 0;
    engine::Ref<engine::HorizontalLayoutGroup> Content;

private:
    // The items by number and the chosen one, for the picker to come.
    std::map<int32_t, engine::Ref<engine::RectTransform>> mChilds;
    int32_t mCurIndex = 0;
};

}  // namespace inkhold
