#include "engine/physics/broad_phase.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {

constexpr uint32_t kEnd = 0xFFFFFFFFu;
// A box that covers more cells than this is cheaper to test against everything directly.
constexpr int64_t kMaxCellsPerBox = 64;

float axisOf(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Cell coordinates wrap at 2^21 per axis: far-apart cells may share a key, which costs a box test
// but never a pair, since every candidate is checked for overlap.
uint64_t cellKey(int32_t x, int32_t y, int32_t z) {
    constexpr uint64_t kMask = (uint64_t{1} << 21) - 1;
    return (static_cast<uint64_t>(x) & kMask) | ((static_cast<uint64_t>(y) & kMask) << 21) |
           ((static_cast<uint64_t>(z) & kMask) << 42);
}

}  // namespace

const std::vector<BroadPhase::Pair>& BroadPhase::FindPairs(const std::vector<Aabb>& boxes) {
    pairs_.clear();
    if (boxes.size() < 2) {
        return pairs_;
    }
    cellSize_ = chooseCellSize(boxes);
    prepareCells(sortBySize(boxes));
    pairOrdinary(boxes);
    pairLarge(boxes);
    return pairs_;
}

float BroadPhase::chooseCellSize(const std::vector<Aabb>& boxes) {
    sizes_.clear();
    for (const Aabb& b : boxes) {
        Vec3 extent = b.max - b.min;
        sizes_.push_back(std::max({extent.x, extent.y, extent.z}));
    }
    auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), middle, sizes_.end());
    // Finite and not vanishing, whatever the content holds.
    float size = 2 * *middle;
    return std::isfinite(size) && size > 1e-3f ? size : 1.0f;
}

BroadPhase::CellRange BroadPhase::cellsOf(const Aabb& box) const {
    // The grid is shifted off the origin: content lines up with round numbers (units standing on
    // a ground at y = 0), and a cell border there would split every unit in two.
    const float shift = 0.3183f * cellSize_;
    CellRange r;
    for (int i = 0; i < 3; ++i) {
        // Clamped so that the conversion stays defined for boxes at absurd coordinates.
        float lo = Clamp(std::floor((axisOf(box.min, i) + shift) / cellSize_), -1e9f, 1e9f);
        float hi = Clamp(std::floor((axisOf(box.max, i) + shift) / cellSize_), -1e9f, 1e9f);
        r.lo[i] = static_cast<int32_t>(std::isnan(lo) ? 0 : lo);
        r.hi[i] = static_cast<int32_t>(std::isnan(hi) ? 0 : hi);
    }
    return r;
}

size_t BroadPhase::sortBySize(const std::vector<Aabb>& boxes) {
    const uint32_t count = static_cast<uint32_t>(boxes.size());
    ranges_.resize(count);
    large_.clear();
    order_.clear();
    size_t cellTotal = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const CellRange& r = ranges_[i] = cellsOf(boxes[i]);
        int64_t cells = 1;
        for (int k = 0; k < 3; ++k) {
            int64_t span = static_cast<int64_t>(r.hi[k]) - r.lo[k] + 1;
            cells *= std::min(span, kMaxCellsPerBox + 1);
        }
        if (cells > kMaxCellsPerBox) {
            large_.push_back(i);
        } else {
            order_.push_back(i);
            cellTotal += static_cast<size_t>(cells);
        }
    }
    return cellTotal;
}

void BroadPhase::prepareCells(size_t cellTotal) {
    int32_t lo[3] = {INT32_MAX, INT32_MAX, INT32_MAX};
    int32_t hi[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    for (uint32_t box : order_) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], ranges_[box].lo[k]);
            hi[k] = std::max(hi[k], ranges_[box].hi[k]);
        }
    }
    int64_t cells = order_.empty() ? 0 : 1;
    for (int k = 0; k < 3 && cells > 0; ++k) {
        fieldLo_[k] = lo[k];
        fieldSize_[k] = static_cast<int64_t>(hi[k]) - lo[k] + 1;
        cells = std::min<int64_t>(cells * fieldSize_[k], int64_t{1} << 40);
    }
    dense_ = cells > 0 && cells <= static_cast<int64_t>(4 * cellTotal + 4096);
    if (!dense_) {
        hashedHeads_.Clear(cellTotal);
        return;
    }
    // Boxes go into the grid cell by cell (a stable counting sort by first cell), so that the
    // earlier boxes of a cell are still in the cache when the next one comes.
    denseHeads_.assign(static_cast<size_t>(cells), 0);
    auto firstCell = [&](uint32_t box) {
        const CellRange& r = ranges_[box];
        return denseIndex(r.lo[0], r.lo[1], r.lo[2]);
    };
    for (uint32_t box : order_) {
        ++denseHeads_[firstCell(box)];
    }
    uint32_t start = 0;
    for (uint32_t& slot : denseHeads_) {
        uint32_t n = slot;
        slot = start;
        start += n;
    }
    sorted_.resize(order_.size());
    for (uint32_t box : order_) {
        sorted_[denseHeads_[firstCell(box)]++] = box;
    }
    std::swap(order_, sorted_);
    std::fill(denseHeads_.begin(), denseHeads_.end(), kEnd);
}

size_t BroadPhase::denseIndex(int32_t x, int32_t y, int32_t z) const {
    int64_t index = ((static_cast<int64_t>(z) - fieldLo_[2]) * fieldSize_[1] + (y - fieldLo_[1])) *
                        fieldSize_[0] +
                    (x - fieldLo_[0]);
    return static_cast<size_t>(index);
}

uint32_t& BroadPhase::headOf(int32_t x, int32_t y, int32_t z) {
    return dense_ ? denseHeads_[denseIndex(x, y, z)] : hashedHeads_.Insert(cellKey(x, y, z), kEnd);
}

void BroadPhase::pairOrdinary(const std::vector<Aabb>& boxes) {
    // Each box meets the boxes already placed in every cell it covers. A pair is reported only
    // in the first cell the two share, so that it comes out once.
    entries_.clear();
    for (uint32_t i : order_) {
        const CellRange& r = ranges_[i];
        const Aabb bounds = boxes[i];
        for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x) {
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y) {
                for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                    uint32_t& head = headOf(x, y, z);
                    for (uint32_t e = head; e != kEnd; e = entries_[e].next) {
                        const Entry& other = entries_[e];
                        bool firstShared = x == std::max(r.lo[0], other.firstCell[0]) &&
                                           y == std::max(r.lo[1], other.firstCell[1]) &&
                                           z == std::max(r.lo[2], other.firstCell[2]);
                        if (firstShared && bounds.Overlaps(other.bounds)) {
                            pairs_.push_back({std::min(other.box, i), std::max(other.box, i)});
                        }
                    }
                    entries_.push_back({bounds, {r.lo[0], r.lo[1], r.lo[2]}, i, head});
                    head = static_cast<uint32_t>(entries_.size() - 1);
                }
            }
        }
    }
}

void BroadPhase::pairLarge(const std::vector<Aabb>& boxes) {
    // Against everything else, and against each other once.
    const uint32_t count = static_cast<uint32_t>(boxes.size());
    for (uint32_t big : large_) {
        size_t nextLarge = 0;
        for (uint32_t i = 0; i < count; ++i) {
            bool iIsLarge = nextLarge < large_.size() && large_[nextLarge] == i;
            if (iIsLarge) {
                ++nextLarge;
            }
            if (i == big || (iIsLarge && i < big) || !boxes[big].Overlaps(boxes[i])) {
                continue;
            }
            pairs_.push_back({std::min(big, i), std::max(big, i)});
        }
    }
}

}  // namespace engine
