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

    // Calls visit(index) for every point above index `after` in the 3 x 3 block of cells around
    // (x, z), cell by cell: every such point closer than the cell size is among them. Each cell
    // lists its points in index order, so the lower ones are skipped in one search.
    template <typename Visit>
    void ForEachNearAfter(float x, float z, uint32_t after, Visit&& visit) const {
        const int column = columnOf(x);
        const int row = rowOf(z);
        for (int r = row - 1; r <= row + 1; ++r) {
            if (r < 0 || r >= rows_) {
                continue;
            }
            for (int c = column - 1; c <= column + 1; ++c) {
                if (c < 0 || c >= columns_) {
                    continue;
                }
                const size_t cell = static_cast<size_t>(r) * columns_ + c;
                const auto end = entries_.begin() + cellStart_[cell + 1];
                for (auto k = std::upper_bound(entries_.begin() + cellStart_[cell], end, after);
                     k != end; ++k) {
                    visit(*k);
                }
            }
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
