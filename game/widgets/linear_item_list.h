// The body of HorizontalList and VerticalList: one row or one column of items of any size in a
// row or column layout group (`Content`), sized along its line so that a scroll view can scroll
// over every item. The list owns the children it made: shown in display order, or switched off and
// queued for reuse; none is destroyed. Usual order: ClearChilds, one AddChildWithOutResizeContent
// per item, ResizeContent once. Main thread only; no clock.
#pragma once

#include <any>
#include <deque>
#include <type_traits>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/layout_group.h"
#include "game/widgets/list_children.h"

namespace inkhold {

template <typename Group>
class LinearItemList : public engine::Behaviour {
public:
    using OnAddChildCallBack = ListItemCallBack;
    using ItemPair = ListItemPair;

    // Both add a child: the first of the reuse queue, switched on, or else a new copy of
    // `itemExample` (which keeps the template's active state); under the content; filled by
    // `callBack(item, param)`; then placed right after the shown children and appended to them.
    // AddChild resizes afterwards.
    void AddChild(const engine::Object& itemExample, OnAddChildCallBack callBack, std::any param);
    void AddChildWithOutResizeContent(const engine::Object& itemExample,
                                      OnAddChildCallBack callBack, std::any param);
    // Along the line: the shown children's sizes plus the spacing between them; across it, the
    // content keeps its size. No padding counts.
    void ResizeContent();
    // The same measure over the active children the content holds, whoever put them there.
    void ResizeContentByChild();
    void ClearChilds();

    engine::Ref<Group> Content;

protected:
    static constexpr bool kVertical = std::is_same_v<Group, engine::VerticalLayoutGroup>;

private:
    void setLength(float length);

    ListChildren mChilds;
    ListChildQueue mChildsBuffer;
    // Declared like HorizontalGridList's pending adds; a row or column list shows every add at
    // once, so it stays empty.
    std::deque<ItemPair> mItemPairs;
};

extern template class LinearItemList<engine::HorizontalLayoutGroup>;
extern template class LinearItemList<engine::VerticalLayoutGroup>;

}  // namespace inkhold
