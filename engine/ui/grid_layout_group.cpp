/*
 * Places children in equal cells and reports the size such a grid would like. Arrange settles
 * columns and rows from the constraint, trims them to the number of children, aligns the resulting
 * block inside the padding, then turns each child's index into a cell. PreferredSize does its own
 * count of columns and rows and uses only the number of children, not their sizes. Positions are
 * measured from the group's top-left corner with y downwards.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// n cells need n * cell + (n - 1) * gap, so adding one gap to the space allows a plain division:
// 320 of space with cells of 100 and gaps of 10 gives 330 / 110 = 3. Too little space still gives
// one.
int fitting(float space, float cell, float gap) {
    float step = cell + gap;
    // A gap as negative as the cell is wide would otherwise divide by zero or flip the sign.
    if (step <= 0) {
        return 1;
    }
    // The small allowance keeps a row that fits exactly from losing a cell to rounding.
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step)));
}

// Seven children at three per line give (7 + 2) / 3 = 3 lines.
int divideRoundingUp(int count, int per) {
    return per > 0 ? (count + per - 1) / per : count;
}
}  // namespace

int GridLayoutGroup::ColumnsThatFit(Vec2 size) const {
    return fitting(InnerSize(size).x, cellSize.x, spacing.x);
}

int GridLayoutGroup::RowsThatFit(Vec2 size) const {
    return fitting(InnerSize(size).y, cellSize.y, spacing.y);
}

void GridLayoutGroup::Arrange(Vec2 size, std::span<LayoutItem> items) const {
    const int count = static_cast<int>(items.size());
    // Besides saving work, this keeps the upper bounds of the clamps below at one or more, as
    // std::clamp requires.
    if (count == 0) {
        return;
    }
    const int fixed = std::max(1, constraintCount);
    int columns = 1;
    int rows = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = fixed;
            rows = std::max(1, divideRoundingUp(count, columns));
            break;
        case GridConstraint::FixedRowCount:
            rows = fixed;
            columns = std::max(1, divideRoundingUp(count, rows));
            break;
        case GridConstraint::Flexible:
            columns = ColumnsThatFit(size);
            rows = RowsThatFit(size);
            break;
    }
    const bool byRows = startAxis == GridAxis::Horizontal;
    // Cells along the start axis before the next line begins. Five children in two fixed rows give
    // three columns, so a horizontal fill puts three in the first row and two in the second.
    const int perLine = byRows ? columns : rows;
    // Trimmed so that alignment works on occupied cells: three children where five columns fit
    // make a block three wide. Across the start axis the limit is the number of lines the children
    // need.
    int usedColumns = byRows ? std::clamp(columns, 1, count)
                             : std::clamp(columns, 1, divideRoundingUp(count, perLine));
    int usedRows =
        byRows ? std::clamp(rows, 1, divideRoundingUp(count, perLine)) : std::clamp(rows, 1, count);

    Vec2 inner = InnerSize(size);
    Vec2 block{
        cellSize.x * static_cast<float>(usedColumns) +
            spacing.x * static_cast<float>(usedColumns - 1),
        cellSize.y * static_cast<float>(usedRows) + spacing.y * static_cast<float>(usedRows - 1)};
    // The alignment factor shares out the space left over: an inner width of 500 and a block of
    // 320 at a factor of 0.5 start 90 past the left padding.
    Vec2 start{
        static_cast<float>(padding.left) + (inner.x - block.x) * AlignmentAcross(childAlignment),
        static_cast<float>(padding.top) + (inner.y - block.y) * AlignmentDown(childAlignment)};
    const bool fromRight =
        startCorner == GridCorner::TopRight || startCorner == GridCorner::BottomRight;
    const bool fromBottom =
        startCorner == GridCorner::BottomLeft || startCorner == GridCorner::BottomRight;
    for (int i = 0; i < count; ++i) {
        // With three per line filled by rows, child 3 gets column 0, row 1; starting from the
        // right mirrors that to column 2 of three.
        int column = byRows ? i % perLine : i / perLine;
        int row = byRows ? i / perLine : i % perLine;
        if (fromRight) {
            column = usedColumns - 1 - column;
        }
        if (fromBottom) {
            row = usedRows - 1 - row;
        }
        items[i].size = cellSize;
        items[i].topLeft = {start.x + (cellSize.x + spacing.x) * static_cast<float>(column),
                            start.y + (cellSize.y + spacing.y) * static_cast<float>(row)};
    }
}

Vec2 GridLayoutGroup::PreferredSize(std::span<const Vec2> childSizes, Vec2 currentSize) const {
    const int count = static_cast<int>(childSizes.size());
    const int fixed = std::max(1, constraintCount);
    int columns = 0;
    int rows = 0;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = fixed;
            rows = divideRoundingUp(count, fixed);
            break;
        case GridConstraint::FixedRowCount:
            rows = fixed;
            columns = divideRoundingUp(count, fixed);
            break;
        case GridConstraint::Flexible:
            // As square as the count allows across; as many rows as the current width needs.
            columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
            // Columns and rows are deliberately independent here: seven children ask for a width
            // of three columns, but four rows if only two columns fit now.
            rows = divideRoundingUp(count, ColumnsThatFit(currentSize));
            break;
    }
    auto extent = [](int cells, float cell, float gap) {
        // Zero cells must give zero, since the formula would yield minus one gap; an empty
        // flexible grid then asks for its padding alone.
        return cells > 0 ? cell * static_cast<float>(cells) + gap * static_cast<float>(cells - 1)
                         : 0.0f;
    };
    return {
        extent(columns, cellSize.x, spacing.x) + static_cast<float>(padding.left + padding.right),
        extent(rows, cellSize.y, spacing.y) + static_cast<float>(padding.top + padding.bottom)};
}

}  // namespace engine
