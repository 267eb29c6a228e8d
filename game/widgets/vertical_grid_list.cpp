/*
 * Fills a grid's content with children and sizes the content to fit them. Both add methods share
 * AddListChild and the same two containers; the content's height is worked out from the number of
 * shown children, so it is right only after a resize that follows the last add.
 */
#include "game/widgets/vertical_grid_list.h"

#include "engine/ui/rect_transform.h"

namespace inkhold {

void VerticalGridList::AddChild(const engine::Object& childExample, CallBack callBack,
                                std::any param) {
    // Must come first, because Content is dereferenced below.
    if (ContentRect(Content.get(), *this) == nullptr) {
        return;
    }
    AddListChild(
        childExample, Content->Owner(), mChild, mChildQueue, callBack, param,
        {.activateReused = false, .activateCopy = false, .order = ListAddSteps::Order::Kept},
        *this);
    ResizeContent();
}

engine::Object* VerticalGridList::AddChildWithoutResizeContent(const engine::Object& childExample,
                                                               CallBack callBack, std::any param) {
    if (ContentRect(Content.get(), *this) == nullptr) {
        return nullptr;
    }
    return &AddListChild(
        childExample, Content->Owner(), mChild, mChildQueue, callBack, param,
        {.activateReused = true, .activateCopy = true, .order = ListAddSteps::Order::Kept}, *this);
}

void VerticalGridList::ResizeContent() {
    engine::RectTransform* rect = ContentRect(Content.get(), *this);
    if (rect == nullptr) {
        return;
    }
    const float width = rect->Size().x;
    // With 7 children in 3 columns there are 3 rows; cells 100 high, spacing 10 and top padding 5
    // give 300 + 20 + 5 = 325.
    rect->SetSize({width, DownwardGridHeight(*Content, width, mChild.size(), *this)});
}

void VerticalGridList::ClearChild() {
    // The content keeps its height until the next ResizeContent.
    ClearListChildren(mChild, mChildQueue);
}

}  // namespace inkhold
