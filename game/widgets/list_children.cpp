/*
 * Supplies the steps the lists share and keeps no state between calls: each list passes in its own
 * shown children and reuse queue. AddListChild moves a child into the first, ClearListChildren
 * moves them all back to the second, and the remaining functions turn children or cell counts into
 * sizes. Bad setups are logged under the list's name and answered with a result the caller can
 * handle, such as a null rectangle or a count of one.
 */
#include "game/widgets/list_children.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {
namespace {
std::string nameOf(const engine::Behaviour& list) {
    return engine::Str(list.TypeName(), " on \"", list.Owner().Name(), "\"");
}

// References to children that no longer exist are dropped for good on the way. Null means the
// queue is now empty and the caller has to make a copy.
engine::Object* takeReused(ListChildQueue& queue) {
    while (!queue.empty()) {
        engine::Object* child = queue.front().get();
        queue.pop_front();
        if (child != nullptr) {
            return child;
        }
    }
    return nullptr;
}
}  // namespace

engine::RectTransform* ContentRect(const engine::LayoutGroup* content,
                                   const engine::Behaviour& list) {
    if (content == nullptr) {
        engine::Log::Error(engine::Str(nameOf(list), ": no Content layout group"));
        return nullptr;
    }
    auto* rect = content->Owner().GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        engine::Log::Error(engine::Str(nameOf(list), ": the Content \"", content->Owner().Name(),
                                       "\" has no RectTransform"));
    }
    return rect;
}

engine::Object& AddListChild(const engine::Object& childExample, engine::Object& content,
                             ListChildren& shown, ListChildQueue& queue,
                             const ListItemCallBack& callBack, const std::any& param,
                             ListAddSteps steps, const engine::Behaviour& list) {
    engine::Object* child = takeReused(queue);
    const bool reused = child != nullptr;
    if (!reused) {
        child = &engine::Instantiate(childExample, &content, engine::Placement::KeepLocal);
    }
    // Two flags because the starting states differ: a reused child was switched off by
    // ClearListChildren, while a copy has whatever state its template has.
    if (reused ? steps.activateReused : steps.activateCopy) {
        child->SetActive(true);
    }
    child->SetParent(&content, engine::Placement::KeepLocal);
    // With three children shown the new one gets index 3, which puts it ahead of cleared children
    // still sitting under the content. This relies on the shown children holding the first
    // positions.
    const int afterShown = static_cast<int>(shown.size());
    if (steps.order == ListAddSteps::Order::BeforeCallBack) {
        child->GetTransform().SetSiblingIndex(afterShown);
    }
    if (callBack) {
        callBack(*child, param);
    } else {
        engine::Log::Error(engine::Str(nameOf(list), ": \"", child->Name(),
                                       "\" added without an item callback; it stays unfilled"));
    }
    if (steps.order == ListAddSteps::Order::AfterCallBack) {
        child->GetTransform().SetSiblingIndex(afterShown);
    }
    // Appended only after the callback, so while an item is being filled the list does not count
    // it yet.
    shown.emplace_back(child);
    return *child;
}

void ClearListChildren(ListChildren& shown, ListChildQueue& queue) {
    for (const engine::Ref<engine::Object>& child : shown) {
        if (engine::Object* object = child.get()) {
            object->SetActive(false);
        }
        // Queued even if the object is gone, since takeReused skips such references. Going front
        // to back means the first shown is also the first reused.
        queue.push_back(child);
    }
    shown.clear();
}

float LineLength(const ListChildren& shown, float spacing, bool vertical) {
    // One gap fewer than children: widths 50, 70 and 60 with spacing 10 give 20 + 180 = 200. A
    // child that is gone or has no rectangle adds no size, but its gap still counts.
    float length = spacing * (static_cast<float>(shown.size()) - 1);
    for (const engine::Ref<engine::Object>& child : shown) {
        engine::Object* object = child.get();
        auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (rect != nullptr) {
            const engine::Vec2 size = rect->Size();
            length += vertical ? size.y : size.x;
        }
    }
    return length;
}

// The last cell needs no spacing after it, so one spacing is added to the space first: 320 units
// with cells of 100 and spacing 10 give 330 / 110 = 3 cells, where 320 / 110 would give only 2.
int CellsThatFit(float space, float cell, float spacing, const engine::Behaviour& list) {
    const float step = cell + spacing;
    // The allowance keeps a content that fits a whole number of cells from losing one to
    // rounding, as the grid layout itself does.
    const int cells =
        step > 0 ? static_cast<int>(std::floor((space + spacing + 0.001f) / step)) : 0;
    if (cells >= 1) {
        return cells;
    }
    engine::Log::Error(engine::Str(nameOf(list), ": a content of ", space,
                                   " units holds no cell of ", cell, " (spacing ", spacing,
                                   "); counted as one"));
    // Callers divide by this count, so it must not be zero.
    return 1;
}

float DownwardGridHeight(const engine::GridLayoutGroup& grid, float width, size_t count,
                         const engine::Behaviour& list) {
    const int columns = CellsThatFit(width, grid.cellSize.x, grid.spacing.x, list);
    // Divided as floats, since integer division would drop the last, partly filled row. Ten cells
    // in 3 columns need 4 rows; with cells 80 high, spacing 10 and top padding 5 that makes 320 +
    // 30 + 5 = 355.
    const float rows = std::ceil(static_cast<float>(count) / static_cast<float>(columns));
    return grid.cellSize.y * rows + grid.spacing.y * (rows - 1) +
           static_cast<float>(grid.padding.top);
}

}  // namespace inkhold
