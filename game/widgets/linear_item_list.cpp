/*
 * Serves rows and columns with one template whose axis, kVertical, is fixed at compile time. Adds
 * go through AddListChild, which draws on mChildsBuffer and appends to mChilds; ClearChilds sends
 * the children back. The two resize methods differ in what they measure, the list's own record or
 * the content's actual children, and both write the result through setLength.
 */
#include "game/widgets/linear_item_list.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

// Each call measures all shown children again: adding 20 items this way to an empty list takes 1 +
// 2 + … + 20 = 210 measurements, against 20 with a single ResizeContent at the end.
template <typename Group>
void LinearItemList<Group>::AddChild(const engine::Object& itemExample, OnAddChildCallBack callBack,
                                     std::any param) {
    AddChildWithOutResizeContent(itemExample, std::move(callBack), std::move(param));
    ResizeContent();
}

template <typename Group>
void LinearItemList<Group>::AddChildWithOutResizeContent(const engine::Object& itemExample,
                                                         OnAddChildCallBack callBack,
                                                         std::any param) {
    if (ContentRect(Content.get(), *this) == nullptr) {
        return;
    }
    // A reused child was switched off when cleared, so it is switched on before it is filled.
    // Placing it after the callback overrides any position the callback gave it.
    AddListChild(itemExample, Content->Owner(), mChilds, mChildsBuffer, callBack, param,
                 {.activateReused = true,
                  .activateCopy = false,
                  .order = ListAddSteps::Order::AfterCallBack},
                 *this);
}

template <typename Group>
void LinearItemList<Group>::ResizeContent() {
    Group* content = Content.get();
    if (content == nullptr) {
        // Called only for the error it logs; its null result is of no use here.
        ContentRect(nullptr, *this);
        return;
    }
    const float length = LineLength(mChilds, content->spacing, kVertical);
    setLength(length);
    if constexpr (!kVertical) {
        engine::Log::Info(engine::Str("dddddd:", length));
    }
}

template <typename Group>
void LinearItemList<Group>::ResizeContentByChild() {
    Group* content = Content.get();
    if (content == nullptr) {
        ContentRect(nullptr, *this);
        return;
    }
    // Sizes for the active children the content holds: no add of these lists fills a pending queue.
    ListChildren active;
    // Gathered in a temporary list so that LineLength can measure them while mChilds stays as it
    // is.
    for (engine::Object* child : content->Owner().GetTransform().Children()) {
        if (child->ActiveSelf()) {
            active.emplace_back(child);
        }
    }
    setLength(LineLength(active, content->spacing, kVertical));
}

template <typename Group>
void LinearItemList<Group>::ClearChilds() {
    ClearListChildren(mChilds, mChildsBuffer);
}

template <typename Group>
void LinearItemList<Group>::setLength(float length) {
    engine::RectTransform* rect = ContentRect(Content.get(), *this);
    if (rect == nullptr) {
        return;
    }
    const engine::Vec2 size = rect->Size();
    if constexpr (kVertical) {
        rect->SetSize({size.x, length});
    } else {
        rect->SetSize({length, size.y});
    }
}

// The member definitions are visible only in this file, so a list over another group type needs
// its own line here or it will not link.
template class LinearItemList<engine::HorizontalLayoutGroup>;
template class LinearItemList<engine::VerticalLayoutGroup>;

}  // namespace inkhold
