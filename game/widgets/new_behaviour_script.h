// NewBehaviourScript: the demo of VerticalGridListWithDesc. On its first frame it fills `List`
// with twelve copies of `Item` (each clickable, carrying its number) and opens the description
// `Desc` under whichever item is clicked. The list owns the items; the scene owns the rest.
// Clicks arrive inside the UI event dispatch; main thread only.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace inkhold {

class VerticalGridListWithDesc;

class NewBehaviourScript : public engine::Behaviour {
    ENGINE_COMPONENT(NewBehaviourScript)
    static constexpr int32_t kItemCount = 12;

    engine::Ref<VerticalGridListWithDesc> List;
    engine::Ref<engine::Object> Item;
    engine::Ref<engine::Object> Desc;

    void FirstFrame() override;
};

}  // namespace inkhold
