// GridLayoutGroup: arranges the active children in cells of one size, filling rows (or columns)
// from a start corner. The number of columns (or rows) comes from the group's size, or is fixed.
// Children take the cell size. See layout_group.h for how groups drive their children.
#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

enum class GridCorner { TopLeft, TopRight, BottomLeft, BottomRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridCorner startCorner = GridCorner::TopLeft;
    // Horizontal fills a row before starting the next; Vertical fills a column.
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns and rows that fit in a group of `size` (at least one each), before the children's
    // count limits them.
    int ColumnsThatFit(Vec2 size) const;
    int RowsThatFit(Vec2 size) const;

    void Arrange(Vec2 size, std::span<LayoutItem> items) const override;
    Vec2 PreferredSize(std::span<const Vec2> childSizes, Vec2 currentSize) const override;
};

}  // namespace engine
