// HorizontalGridList: items of one cell size in a grid layout group that grows to the right; the
// content keeps its height and is made as wide as the columns it needs. Adds without a resize only
// queue (`mItemPairs`); ResizeContent sizes the content for the queued adds and shows them. The
// list owns its children: shown, or switched off and queued for reuse; none is destroyed. Main
// thread only; no clock.
#pragma once

#include <any>
#include <deque>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/grid_layout_group.h"
#include "game/widgets/list_children.h"

namespace inkhold {

class HorizontalGridList : public engine::Behaviour {
    ENGINE_COMPONENT(HorizontalGridList)
    using CallBack = ListItemCallBack;
    using ItemPair = ListItemPair;

    // Shows a child at once: the first of the reuse queue (left as it is, on or off) or else a new
    // copy of `childExample`; under the content, filled by `callBack(child, param)`, appended;
    // then ResizeContent.
    void addChild(const engine::Object& childExample, CallBack callBack, std::any param);
    // Only queues the add; nothing is shown until ResizeContent.
    void AddChildWithoutResizeContent(const engine::Object& childExample, CallBack callBack,
                                      std::any param);
    // Width c.x × k + s.x × (k − 1) + p.left + p.right for k columns of the rows that fit in the
    // content's height, counted over the queued adds (not the shown children); the height stays.
    // Then every queued add is shown: reused child or new copy, switched on, placed after the
    // shown children, filled, appended.
    void ResizeContent();
    void ClearChild();

    engine::Ref<engine::GridLayoutGroup> Content;

private:
    ListChildren mChild;
    ListChildQueue mChildQueue;
    std::deque<ItemPair> mItemPairs;
};

}  // namespace inkhold
