/*
 * Bins points into a row-major grid: Build counts the points per cell, sums the counts into start
 * offsets, then drops each index into its cell's range of entries_. Build and the header's row
 * walk both go through columnOf and rowOf, so a query falls in the same cell as a point at its
 * position.
 */
#include "engine/nav/agent_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

int AgentGrid::columnOf(float x) const {
    const int c = static_cast<int>((x - originX_) * inverseCellSize_);
    return std::clamp(c, 0, columns_ - 1);
}

int AgentGrid::rowOf(float z) const {
    const int r = static_cast<int>((z - originZ_) * inverseCellSize_);
    return std::clamp(r, 0, rows_ - 1);
}

void AgentGrid::Build(const std::vector<float>& x, const std::vector<float>& z, float cellSize) {
    const size_t count = x.size();
    if (count == 0) {
        columns_ = rows_ = 0;
        cellStart_.assign(1, 0);
        entries_.clear();
        return;
    }
    const auto [minX, maxX] = std::minmax_element(x.begin(), x.end());
    const auto [minZ, maxZ] = std::minmax_element(z.begin(), z.end());
    const float width = *maxX - *minX;
    const float depth = *maxZ - *minZ;
    // A few cells per point at most: a lone straggler far away must not make a huge grid.
    const double maxCells = 4.0 * static_cast<double>(count) + 16;
    cellSize = std::max(cellSize, 1e-3f);
    double cells = (std::floor(width / cellSize) + 1) * (std::floor(depth / cellSize) + 1);
    if (cells > maxCells) {
        // With 4 points maxCells is 32, so 3200 cells would widen the cell by sqrt(100) * 1.01 =
        // 10.1 times.
        cellSize *= static_cast<float>(std::sqrt(cells / maxCells)) * 1.01f;
    }
    originX_ = *minX;
    originZ_ = *minZ;
    inverseCellSize_ = 1.0f / cellSize;
    columns_ = static_cast<int>(width * inverseCellSize_) + 1;
    rows_ = static_cast<int>(depth * inverseCellSize_) + 1;

    // Counting sort by cell: stable, so each cell lists its points in index order.
    const size_t cellCount = static_cast<size_t>(columns_) * rows_;
    cellStart_.assign(cellCount + 1, 0);
    cellOf_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t cell = static_cast<uint32_t>(rowOf(z[i]) * columns_ + columnOf(x[i]));
        cellOf_[i] = cell;
        // Counted one slot up, so that the running sum leaves each cell's start in its own slot:
        // counts 2, 0, 3 become 0, 2, 2, 5.
        ++cellStart_[cell + 1];
    }
    for (size_t c = 0; c < cellCount; ++c) {
        cellStart_[c + 1] += cellStart_[c];
    }
    entries_.resize(count);
    // The cursors advance in a copy, as cellStart_ must keep the starts for queries.
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        entries_[fill_[cellOf_[i]]++] = static_cast<uint32_t>(i);
    }
}

}  // namespace engine
