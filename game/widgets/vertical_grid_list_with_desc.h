// VerticalGridListWithDesc: a downward grid (as VerticalGridList) that can open a description
// panel under the row of a chosen item, pushing the rows below it down by the panel's height.
// From 0.1 s of game time after a ResizeContent the grid layout group is switched off for good,
// so that the positions set by hand hold. The list owns its children (shown, or off and queued for
// reuse) and places the description node it is given. Main thread only; frame loop routines.
#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/widgets/list_children.h"

namespace inkhold {

class VerticalGridListWithDesc : public engine::Behaviour {
    ENGINE_COMPONENT(VerticalGridListWithDesc)
    using CallBack = ListItemCallBack;

    // As VerticalGridList.AddChild: a reused child is left on or off, then ResizeContent.
    void AddChild(const engine::Object& childExample, CallBack callBack, std::any param);
    // The child switched on and placed right after the shown children before `callBack` fills it;
    // no resize. Returns the child (null without Content).
    engine::Object* AddChildWithoutResizeContent(const engine::Object& childExample,
                                                 CallBack callBack, std::any param);
    // As VerticalGridList.ResizeContent, then the layout group goes off 0.1 s of game time later.
    void ResizeContent();
    void ClearChild();
    // Keeps `descNode` as the description and hangs it from the top centre of its parent (pivot
    // y 1, both anchors (0.5, 1)).
    void SetDescNode(engine::Object& descNode);
    // Opens the description under the row of item `index`: the node moves into the content at
    // the top of the next row, the children pushed by an earlier call move back up, the children
    // of the rows below move down by the node's height, and the content grows by that height.
    // Needs SetDescNode first and the layout group already off.
    void SetDescIndex(int32_t index);

    engine::Ref<engine::GridLayoutGroup> Content;

private:
    ListChildren mChild;
    ListChildQueue mChildQueue;
    // A second grid that nothing uses yet; it stays empty.
    engine::Ref<engine::GridLayoutGroup> mContentBuffer;
    engine::Ref<engine::Object> mDescNode;
    // The children the open description pushed down, to move back up when it moves.
    std::vector<engine::Ref<engine::RectTransform>> mDownChilds;
};

}  // namespace inkhold
