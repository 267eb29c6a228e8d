/*
 * Lays out children in a downward grid, then takes over their positions to make room for a
 * description panel. The layout group places the children first and is switched off after a short
 * delay started by ResizeContent. From then on SetDescIndex moves children by hand, remembering in
 * mDownChilds which ones it pushed so that the next call can move them back.
 */
#include "game/widgets/vertical_grid_list_with_desc.h"

#include "engine/core/log.h"
#include "engine/routine/routine.h"

namespace inkhold {
namespace {
// Long enough for the layout pass to have placed the children once.
constexpr double kLayoutHoldSeconds = 0.1;

// The handle is a by-value parameter, so it lives in the coroutine's frame across the wait; it is
// resolved only afterwards because the grid may be gone by then.
engine::Routine switchLayoutOff(engine::Ref<engine::GridLayoutGroup> grid) {
    co_await engine::WaitSeconds{kLayoutHoldSeconds};
    if (engine::GridLayoutGroup* layout = grid.get()) {
        layout->SetEnabled(false);
    }
}
}  // namespace

void VerticalGridListWithDesc::AddChild(const engine::Object& childExample, CallBack callBack,
                                        std::any param) {
    if (ContentRect(Content.get(), *this) == nullptr) {
        return;
    }
    AddListChild(
        childExample, Content->Owner(), mChild, mChildQueue, callBack, param,
        {.activateReused = false, .activateCopy = false, .order = ListAddSteps::Order::Kept},
        *this);
    ResizeContent();
}

engine::Object* VerticalGridListWithDesc::AddChildWithoutResizeContent(
    const engine::Object& childExample, CallBack callBack, std::any param) {
    if (ContentRect(Content.get(), *this) == nullptr) {
        return nullptr;
    }
    return &AddListChild(childExample, Content->Owner(), mChild, mChildQueue, callBack, param,
                         {.activateReused = true,
                          .activateCopy = true,
                          .order = ListAddSteps::Order::BeforeCallBack},
                         *this);
}

void VerticalGridListWithDesc::ResizeContent() {
    engine::RectTransform* rect = ContentRect(Content.get(), *this);
    if (rect == nullptr) {
        return;
    }
    const float width = rect->Size().x;
    rect->SetSize({width, DownwardGridHeight(*Content, width, mChild.size(), *this)});
    // Started after the new size is set, so the layout group still has the delay to arrange the
    // children at that size.
    engine::Routines::Start(*this, switchLayoutOff(Content));
}

void VerticalGridListWithDesc::ClearChild() {
    ClearListChildren(mChild, mChildQueue);
}

void VerticalGridListWithDesc::SetDescNode(engine::Object& descNode) {
    mDescNode = &descNode;
    auto* rect = descNode.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        engine::Log::Error(engine::Str("VerticalGridListWithDesc on \"", Owner().Name(),
                                       "\": the description \"", descNode.Name(),
                                       "\" has no RectTransform"));
        return;
    }
    // With pivot and anchors at the top, a negative anchored y is the distance from the parent's
    // top edge down to the panel's top edge, which is how SetDescIndex places it.
    rect->pivot = {rect->pivot.x, 1};
    rect->anchorMin = {0.5f, 1};
    rect->anchorMax = {0.5f, 1};
}

void VerticalGridListWithDesc::SetDescIndex(int32_t index) {
    engine::RectTransform* content = ContentRect(Content.get(), *this);
    engine::Object* desc = mDescNode.get();
    auto* descRect = desc ? desc->GetComponent<engine::RectTransform>() : nullptr;
    if (content == nullptr || descRect == nullptr) {
        if (content != nullptr) {
            engine::Log::Error(engine::Str("VerticalGridListWithDesc on \"", Owner().Name(),
                                           "\": SetDescIndex(", index,
                                           ") without a description node (SetDescNode first)"));
        }
        return;
    }
    const engine::GridLayoutGroup& grid = *Content;
    const float width = content->Size().x;
    const int columns = CellsThatFit(width, grid.cellSize.x, grid.spacing.x, *this);
    // Zero-based row below the item's own: index 4 in 3 columns gives 4 / 3 + 1 = 2. The division
    // needs at least one column.
    const int nextRow = index / columns + 1;

    desc->SetParent(&Content->Owner(), engine::Placement::KeepLocal);
    // With cells 100 high and spacing 10, row 2 puts the panel's top at y = -220.
    descRect->anchoredPosition = {0, -(grid.cellSize.y + grid.spacing.y) * nextRow};
    const float descHeight = descRect->Size().y;

    // Earlier pushes are undone before new ones are made, otherwise the offsets would add up. With
    // 3 columns, going from item 1 to item 4 first lifts items 3 onwards, then lowers only items 6
    // onwards, so items 3 to 5 end up back in place.
    for (const engine::Ref<engine::RectTransform>& pushed : mDownChilds) {
        if (engine::RectTransform* rect = pushed.get()) {
            rect->anchoredPosition.y += descHeight;
        }
    }
    mDownChilds.clear();
    // Starts at the first item of the row below. For an item in the last row, such as index 11 of
    // 12 in 3 columns, the start is 12 and nothing is pushed.
    for (size_t i = static_cast<size_t>(columns * nextRow); i < mChild.size(); ++i) {
        engine::Object* child = mChild[i].get();
        auto* rect = child ? child->GetComponent<engine::RectTransform>() : nullptr;
        if (rect != nullptr) {
            rect->anchoredPosition.y -= descHeight;
            mDownChilds.emplace_back(rect);
        }
    }
    // The panel is not in mChild, so its height is added separately. The grid height is computed
    // afresh rather than read from the content, so repeated calls do not keep growing it: 12 items
    // in 3 columns need 4 × 100 + 3 × 10 = 430 without padding, and a panel 80 high makes it 510.
    content->SetSize({width, DownwardGridHeight(grid, width, mChild.size(), *this) + descHeight});
}

}  // namespace inkhold
