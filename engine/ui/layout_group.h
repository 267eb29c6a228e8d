// Layout groups: a behaviour that arranges the active children of its object in order, in a row,
// a column or a grid, within its rectangle less the padding. Each layout pass anchors every
// arranged child to the group's top-left corner and sets its position (and, where the group says
// so, its size); switching the group off leaves the children where it last put them.
#pragma once

#include <span>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/alignment.h"

namespace engine {

struct Padding {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
};

// One child being arranged: its size (which the group may change) and the place the group gives
// its top-left corner, measured from the group's top-left corner, x right and y down.
struct LayoutItem {
    Vec2 size;
    Vec2 topLeft;
};

class LayoutGroup : public Behaviour {
    ENGINE_COMPONENT(LayoutGroup)
    Padding padding;
    // Where the arranged block sits when it is smaller than the space inside the padding.
    Alignment childAlignment = Alignment::TopLeft;

    virtual void Arrange(Vec2 size, std::span<LayoutItem> items) const = 0;
    // The size that holds the children (of these sizes) and the padding; `currentSize` is the
    // group's own, for groups whose answer depends on it.
    virtual Vec2 PreferredSize(std::span<const Vec2> childSizes, Vec2 currentSize) const = 0;

protected:
    Vec2 InnerSize(Vec2 size) const {
        return {size.x - static_cast<float>(padding.left + padding.right),
                size.y - static_cast<float>(padding.top + padding.bottom)};
    }
};

// A row or a column: children keep their own size along the line, one after another with
// `spacing` between them.
class LinearLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(LinearLayoutGroup)
    float spacing = 0;
    // Children take the full inner height of a row (inner width of a column).
    bool stretchChildren = false;

    void Arrange(Vec2 size, std::span<LayoutItem> items) const override;
    Vec2 PreferredSize(std::span<const Vec2> childSizes, Vec2 currentSize) const override;

protected:
    virtual bool Vertical() const = 0;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)

protected:
    bool Vertical() const override { return false; }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)

protected:
    bool Vertical() const override { return true; }
};

}  // namespace engine
