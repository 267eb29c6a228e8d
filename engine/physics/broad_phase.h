// The broad phase: which bounding boxes overlap, without testing every pair. A uniform grid sized
// from the boxes themselves (twice the median box size) holds the ordinary boxes; the few that
// would cover many cells (a ground, a castle) are tested against all others directly. Filters
// say which boxes may pair at all; within a cell, boxes with the same filter are kept together,
// so that a box skips whole groups it cannot pair with. Cost per call grows with the number of
// boxes and of overlapping pairs that may pair. Rebuilt on every physics tick.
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
    // Which boxes may pair at all: a pair comes out only when each box's `accepts` shares a bit
    // with the other's `category`. Callers keep this symmetric (a accepts b exactly when b accepts
    // a); the grid tests one direction only.
    struct Filter {
        uint64_t category;
        uint64_t accepts;
    };

    // Every pair of overlapping boxes, each once. The order depends only on the boxes given.
    const std::vector<Pair>& FindPairs(const std::vector<Aabb>& boxes);
    // The same pairs in the same order, less those the filters (one per box) keep apart.
    const std::vector<Pair>& FindPairs(const std::vector<Aabb>& boxes,
                                       const std::vector<Filter>& filters);

private:
    struct CellRange {
        int32_t lo[3];
        int32_t hi[3];
    };
    // At most this many kinds of filter get groups of their own in the cells.
    static constexpr size_t kMaxGroups = 8;
    // A box in one cell. It carries a copy of what the pair test needs, so that walking a cell
    // reads one place in memory per box.
    struct Entry {
        Aabb bounds;
        int32_t firstCell[3];
        uint32_t rank;  // the box's place in order_: entries of a cell arrive by rank
    };
    // The boxes of one group in one cell: where their entries start in entries_ (side by side,
    // in order of arrival), and how many have arrived so far.
    struct Bucket {
        uint32_t start;
        uint32_t filled;
    };

    float chooseCellSize(const std::vector<Aabb>& boxes);
    CellRange cellsOf(const Aabb& box) const;
    // Fills ranges_, large_ and order_; returns how many cells the ordinary boxes cover.
    size_t sortBySize(const std::vector<Aabb>& boxes);
    void prepareCells(size_t cellTotal);
    size_t denseIndex(int32_t x, int32_t y, int32_t z) const;
    void groupBoxes(const std::vector<Filter>& filters);
    // Cells are numbered in order of first visit: by their index in the dense table, or by their
    // place in the hashed one.
    uint32_t denseCellNumber(size_t index);
    uint32_t hashedCellNumber(int32_t x, int32_t y, int32_t z);
    uint32_t newCell();
    void placeEntries();
    void pairOrdinary(const std::vector<Aabb>& boxes, const std::vector<Filter>& filters);
    void pairLarge(const std::vector<Aabb>& boxes, const std::vector<Filter>& filters);

    float cellSize_ = 1;
    std::vector<float> sizes_;
    std::vector<CellRange> ranges_;
    std::vector<uint32_t> large_;  // in index order
    std::vector<uint32_t> order_;  // the ordinary boxes, in the order they go into the grid
    std::vector<uint32_t> sorted_;
    std::vector<Filter> groupFilters_;  // the filter of each group
    // Else one group holds every box, and each pair tests its filters.
    bool groupsAreExact_ = true;
    uint32_t groupPartners_[kMaxGroups] = {};  // bit h: the group pairs with group h
    std::vector<uint8_t> groupOf_;             // by box
    std::vector<uint32_t> visits_;  // the bucket of every (box, cell) visit, in visiting order
    std::vector<Entry> entries_;
    // A compact field of cells is a dense table (it stays in the cache); boxes scattered far
    // apart fall back to a hash table.
    bool dense_ = false;
    int32_t fieldLo_[3] = {0, 0, 0};
    int64_t fieldSize_[3] = {0, 0, 0};
    std::vector<uint32_t> denseCells_;  // cell number by cell position
    std::vector<size_t> firstCells_;    // by box: its first cell's index in denseCells_
    FlatMap hashedCells_;               // cell number by cell key
    uint32_t cellCount_ = 0;
    std::vector<Bucket> buckets_;     // by cell number, then group
    std::vector<Filter> everything_;  // for FindPairs without filters: each box pairs with all
    std::vector<Pair> pairs_;
};

}  // namespace engine
