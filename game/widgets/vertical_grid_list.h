// VerticalGridList: items of one cell size in a grid layout group that grows downwards; the
// content keeps its width and is made as high as the rows it needs. The list owns its children:
// shown, or switched off and queued for reuse; none is destroyed. Usual order: ClearChild, one
// AddChildWithoutResizeContent per item, ResizeContent once. Main thread only; no clock.
#pragma once

#include <any>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/grid_layout_group.h"
#include "game/widgets/list_children.h"

namespace inkhold {

class VerticalGridList : public engine::Behaviour {
    ENGINE_COMPONENT(VerticalGridList)
    using CallBack = ListItemCallBack;

    // The first of the reuse queue, left as it is (on or off: the callback decides), or else a
    // new copy of `childExample`; under the content, filled by `callBack(child, param)`, appended;
    // then ResizeContent.
    void AddChild(const engine::Object& childExample, CallBack callBack, std::any param);
    // The same with the child switched on and no resize; returns the child (null without Content).
    engine::Object* AddChildWithoutResizeContent(const engine::Object& childExample,
                                                 CallBack callBack, std::any param);
    // Height c.y × k + s.y × (k − 1) + p.top for k rows of the columns that fit in the content's
    // width; the width stays.
    void ResizeContent();
    void ClearChild();

    engine::Ref<engine::GridLayoutGroup> Content;

private:
    ListChildren mChild;
    ListChildQueue mChildQueue;
};

}  // namespace inkhold
