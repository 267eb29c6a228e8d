// A uniform grid over points in x/z, rebuilt every navigation step, so that an agent looks only
// at the agents in the cells around it instead of at every other agent. Owned by the crowd step;
// main thread. Points in a cell keep their index order, so walks are the same on every run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AgentGrid {
public:
    // Sorts the points into cells at least `cellSize` wide over their bounding rectangle. When
    // the points are spread far apart the cells grow, so that there are never many more cells
    // than points.
    void Build(const std::vector<float>& x, const std::vector<float>& z, float cellSize);

    // Calls visit(first, last) for each row of the 3 x 3 block of cells around (x, z), in row
    // order: [first, last) lists the points of the row's cells from left to right, each cell in
    // index order. Every point closer to (x, z) than the cell size is among them.
    template <typename Visit>
    void ForEachRowNear(float x, float z, Visit&& visit) const {
        const int column = columnOf(x);
        const int row = rowOf(z);
        const int firstColumn = std::max(column - 1, 0);
        const int lastColumn = std::min(column + 1, columns_ - 1);
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows_ - 1); ++r) {
            // The cells of a row lie side by side in entries_.
            const size_t rowStart = static_cast<size_t>(r) * columns_;
            const uint32_t* first = entries_.data() + cellStart_[rowStart + firstColumn];
            const uint32_t* last = entries_.data() + cellStart_[rowStart + lastColumn + 1];
            visit(first, last);
        }
    }

private:
    int columnOf(float x) const;
    int rowOf(float z) const;

    float originX_ = 0;
    float originZ_ = 0;
    float inverseCellSize_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint32_t> cellStart_;  // per cell, then one past the last: ranges of entries_
    std::vector<uint32_t> entries_;    // point indices, grouped by cell
    std::vector<uint32_t> cellOf_;     // scratch for Build: each point's cell
    std::vector<uint32_t> fill_;       // scratch for Build: next free entry of each cell
};

}  // namespace engine
