// What the item lists and the ticker share: the item callback, one add (a child taken from the
// reuse queue or copied from the template, then activated, placed and filled in the order the list
// asks for), clearing into the reuse queue, and the sizes their layouts need. Children are never
// destroyed here; the lists own them for the run. Main thread only; no clock.
#pragma once

#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {
class GridLayoutGroup;
class LayoutGroup;
class RectTransform;
}  // namespace engine

namespace inkhold {

// Fills an added child (texts, images, listeners) before the list appends it.
using ListItemCallBack = std::function<void(engine::Object& item, const std::any& param)>;
using ListChildren = std::vector<engine::Ref<engine::Object>>;
// First in, first out: the child removed first is reused first.
using ListChildQueue = std::deque<engine::Ref<engine::Object>>;

// An add that waits for the list's ResizeContent.
struct ListItemPair {
    // The template to copy.
    engine::Ref<const engine::Object> Child;
    ListItemCallBack CB;
    std::any Param;
};

// How one list adds a child; the lists differ only in these steps.
struct ListAddSteps {
    enum class Order { Kept, BeforeCallBack, AfterCallBack };
    bool activateReused = true;
    bool activateCopy = false;
    // Where the child goes among the content's children: left where it is, or right after the
    // shown ones (before or after the callback runs).
    Order order = Order::Kept;
};

// The rectangle of the content's object; null, with an error naming `list`, when the list has no
// content or the content no rectangle.
engine::RectTransform* ContentRect(const engine::LayoutGroup* content,
                                   const engine::Behaviour& list);

// Takes the first live child of `queue` (children that went with a scene change are dropped) or
// else copies `childExample` under `content` (a copy keeps the template's active state); puts it
// under `content` without keeping its world placement; calls `callBack(child, param)` and appends
// the child to `shown`, with activation and child order as `steps` say.
engine::Object& AddListChild(const engine::Object& childExample, engine::Object& content,
                             ListChildren& shown, ListChildQueue& queue,
                             const ListItemCallBack& callBack, const std::any& param,
                             ListAddSteps steps, const engine::Behaviour& list);

// Deactivates every shown child in order and queues it for reuse; empties `shown`. The children
// stay children of the content.
void ClearListChildren(ListChildren& shown, ListChildQueue& queue);

// The widths (or heights) of the shown children summed, plus `spacing` between each two.
float LineLength(const ListChildren& shown, float spacing, bool vertical);

// ⌊(space + spacing) / (cell + spacing)⌋ cells of a grid fit in `space`. Fewer than one is the
// caller's authoring error: logged, naming `list`, and counted as one.
int CellsThatFit(float space, float cell, float spacing, const engine::Behaviour& list);

// The height of a downward grid of `count` cells in a content `width` wide, with the top padding
// and no other: c.y × k + s.y × (k − 1) + p.top for k rows.
float DownwardGridHeight(const engine::GridLayoutGroup& grid, float width, size_t count,
                         const engine::Behaviour& list);

}  // namespace inkhold
