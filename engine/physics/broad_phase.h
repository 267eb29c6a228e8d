// The broad phase: which bounding boxes overlap, without testing every pair. A uniform grid sized
// from the boxes themselves (twice the median box size) holds the ordinary boxes; the few that
// would cover many cells (a ground, a castle) are tested against all others directly. Cost per
// call grows with the number of boxes and of overlapping pairs. Rebuilt on every physics tick.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/flat_map.h"
#include "engine/physics/shapes.h"

namespace engine {

class BroadPhase {
public:
    using Pair = std::pair<uint32_t, uint32_t>;  // indices into the boxes, first < second

    // Every pair of overlapping boxes, each once. The order depends only on the boxes given.
    const std::vector<Pair>& FindPairs(const std::vector<Aabb>& boxes);

private:
    struct CellRange {
        int32_t lo[3];
        int32_t hi[3];
    };
    // A box in one cell. It carries a copy of what the pair test needs, so that walking a cell
    // reads one place in memory per box.
    struct Entry {
        Aabb bounds;
        int32_t firstCell[3];
        uint32_t box;
        uint32_t next;  // the entry below it in the same cell, or none
    };

    float chooseCellSize(const std::vector<Aabb>& boxes);
    CellRange cellsOf(const Aabb& box) const;
    // Fills ranges_, large_ and order_; returns how many cells the ordinary boxes cover.
    size_t sortBySize(const std::vector<Aabb>& boxes);
    void prepareCells(size_t cellTotal);
    size_t denseIndex(int32_t x, int32_t y, int32_t z) const;
    uint32_t& headOf(int32_t x, int32_t y, int32_t z);
    void pairOrdinary(const std::vector<Aabb>& boxes);
    void pairLarge(const std::vector<Aabb>& boxes);

    float cellSize_ = 1;
    std::vector<float> sizes_;
    std::vector<CellRange> ranges_;
    std::vector<uint32_t> large_;  // in index order
    std::vector<uint32_t> order_;  // the ordinary boxes, in the order they go into the grid
    std::vector<uint32_t> sorted_;
    std::vector<Entry> entries_;
    // A compact field of cells is a dense table (it stays in the cache); boxes scattered far
    // apart fall back to a hash table of cells.
    bool dense_ = false;
    int32_t fieldLo_[3] = {0, 0, 0};
    int64_t fieldSize_[3] = {0, 0, 0};
    std::vector<uint32_t> denseHeads_;  // newest entry of each cell, by cell position
    FlatMap hashedHeads_;               // the same, by cell key
    std::vector<Pair> pairs_;
};

}  // namespace engine
