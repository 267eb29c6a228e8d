/*
 * Fills a grid that grows sideways, either one child at a time or by queueing adds that
 * ResizeContent later shows in one pass. That pass derives the width from the queue's length
 * first, then drains the queue through AddListChild. ClearChild moves shown children from mChild
 * to mChildQueue, where later adds pick them up.
 */
#include "game/widgets/horizontal_grid_list.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

void HorizontalGridList::addChild(const engine::Object& childExample, CallBack callBack,
                                  std::any param) {
    // Checked first because Content is dereferenced below; ContentRect has already logged the
    // error.
    if (ContentRect(Content.get(), *this) == nullptr) {
        return;
    }
    AddListChild(
        childExample, Content->Owner(), mChild, mChildQueue, callBack, param,
        {.activateReused = false, .activateCopy = false, .order = ListAddSteps::Order::Kept},
        *this);
    ResizeContent();
}

void HorizontalGridList::AddChildWithoutResizeContent(const engine::Object& childExample,
                                                      CallBack callBack, std::any param) {
    mItemPairs.push_back({&childExample, std::move(callBack), std::move(param)});
}

void HorizontalGridList::ResizeContent() {
    engine::RectTransform* rect = ContentRect(Content.get(), *this);
    if (rect == nullptr) {
        return;
    }
    const engine::GridLayoutGroup& grid = *Content;
    const engine::Vec2 size = rect->Size();
    // At least 1 even when no cell fits, so the division below never has a zero divisor.
    const int rows = CellsThatFit(size.y, grid.cellSize.y, grid.spacing.y, *this);
    // Rounded up so that a partly filled column gets its full width. Seven adds in 3 rows need 3
    // columns; with cells 100 wide, spacing 10 and side padding of 5 each, the width is 300 + 20 +
    // 10 = 330.
    const float columns =
        std::ceil(static_cast<float>(mItemPairs.size()) / static_cast<float>(rows));
    rect->SetSize({grid.cellSize.x * columns + grid.spacing.x * (columns - 1) +
                       static_cast<float>(grid.padding.left + grid.padding.right),
                   size.y});

    // Shows every queued add, new copies included: the width was just sized for all of them.
    while (!mItemPairs.empty()) {
        // Taken off the queue before its callback runs. An add queued by that callback is shown by
        // this same loop, though the width did not count it.
        ItemPair pair = std::move(mItemPairs.front());
        mItemPairs.pop_front();
        const engine::Object* childExample = pair.Child.get();
        if (childExample == nullptr) {
            engine::Log::Error(engine::Str("HorizontalGridList on \"", Owner().Name(),
                                           "\": a queued add's template is gone; skipped"));
            continue;
        }
        AddListChild(*childExample, Content->Owner(), mChild, mChildQueue, pair.CB, pair.Param,
                     {.activateReused = true,
                      .activateCopy = true,
                      .order = ListAddSteps::Order::BeforeCallBack},
                     *this);
    }
}

// Adds still waiting in mItemPairs are not touched; the next ResizeContent shows them.
void HorizontalGridList::ClearChild() {
    ClearListChildren(mChild, mChildQueue);
}

}  // namespace inkhold
