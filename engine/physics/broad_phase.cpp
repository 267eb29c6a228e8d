#include "engine/physics/broad_phase.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// A box that covers more cells than this is cheaper to test against everything directly.
constexpr int64_t kMaxCellsPerBox = 64;
constexpr uint32_t kNoCell = 0xFFFFFFFFu;

// Cell coordinates wrap at 2^21 per axis: far-apart cells may share a key, which costs a box test
// but never a pair, since every candidate is checked for overlap.
uint64_t cellKey(int32_t x, int32_t y, int32_t z) {
    constexpr uint64_t kMask = (uint64_t{1} << 21) - 1;
    return (static_cast<uint64_t>(x) & kMask) | ((static_cast<uint64_t>(y) & kMask) << 21) |
           ((static_cast<uint64_t>(z) & kMask) << 42);
}

#if defined(__SSE2__)
// The cell of each coordinate: floor((v + shift) / size), four at once. Clamped so that the
// conversion stays defined for boxes at absurd coordinates; a coordinate that is not a number
// lands in cell 0. Where there are no vector instructions, one at a time, to the same result.
__m128i cellCoordinates(__m128 v, __m128 shift, __m128 size) {
    const __m128 cells = _mm_div_ps(_mm_add_ps(v, shift), size);
    // The bounds are whole numbers, so clamping before rounding down gives the same cells; and
    // within them the truncation is exact.
    const __m128 clamped = _mm_min_ps(_mm_max_ps(cells, _mm_set1_ps(-1e9f)), _mm_set1_ps(1e9f));
    const __m128i truncated = _mm_cvttps_epi32(clamped);
    // Truncation rounds negative fractions up: those take one off (the mask is -1).
    const __m128i roundedUp = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), clamped));
    const __m128i floored = _mm_add_epi32(truncated, roundedUp);
    return _mm_and_si128(floored, _mm_castps_si128(_mm_cmpord_ps(cells, cells)));
}
#else
int32_t cellCoordinate(float v, float shift, float size) {
    float cell = Clamp(std::floor((v + shift) / size), -1e9f, 1e9f);
    return static_cast<int32_t>(std::isnan(cell) ? 0 : cell);
}
#endif

}  // namespace

const std::vector<BroadPhase::Pair>& BroadPhase::FindPairs(const std::vector<Aabb>& boxes) {
    everything_.assign(boxes.size(), Filter{1, 1});
    return FindPairs(boxes, everything_);
}

const std::vector<BroadPhase::Pair>& BroadPhase::FindPairs(const std::vector<Aabb>& boxes,
                                                           const std::vector<Filter>& filters) {
    pairs_.clear();
    if (boxes.size() < 2) {
        return pairs_;
    }
    // The grid and the order of the boxes depend on the boxes alone, never on the filters: that
    // keeps the pairs that pass in the order they have without filters.
    cellSize_ = chooseCellSize(boxes);
    prepareCells(sortBySize(boxes));
    groupBoxes(filters);
    placeEntries();
    pairOrdinary(boxes, filters);
    pairLarge(boxes, filters);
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
    alignas(16) int32_t lo[4];
    alignas(16) int32_t hi[4];
#if defined(__SSE2__)
    const __m128 shift = _mm_set1_ps(0.3183f * cellSize_);
    const __m128 size = _mm_set1_ps(cellSize_);
    _mm_store_si128(reinterpret_cast<__m128i*>(lo),
                    cellCoordinates(_mm_setr_ps(box.min.x, box.min.y, box.min.z, 0), shift, size));
    _mm_store_si128(reinterpret_cast<__m128i*>(hi),
                    cellCoordinates(_mm_setr_ps(box.max.x, box.max.y, box.max.z, 0), shift, size));
#else
    const float shift = 0.3183f * cellSize_;
    const float mins[3] = {box.min.x, box.min.y, box.min.z};
    const float maxes[3] = {box.max.x, box.max.y, box.max.z};
    for (int i = 0; i < 3; ++i) {
        lo[i] = cellCoordinate(mins[i], shift, cellSize_);
        hi[i] = cellCoordinate(maxes[i], shift, cellSize_);
    }
#endif
    return {{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}};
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
    // Capped, and the cap tested before multiplying: boxes at absurd coordinates span fields of
    // billions of cells a side, whose product would not fit.
    constexpr int64_t kCellCap = int64_t{1} << 40;
    int64_t cells = order_.empty() ? 0 : 1;
    for (int k = 0; k < 3 && cells > 0; ++k) {
        fieldLo_[k] = lo[k];
        fieldSize_[k] = static_cast<int64_t>(hi[k]) - lo[k] + 1;
        cells = fieldSize_[k] > kCellCap / cells ? kCellCap : cells * fieldSize_[k];
    }
    dense_ = cells > 0 && cells <= static_cast<int64_t>(4 * cellTotal + 4096);
    if (!dense_) {
        hashedCells_.Clear(cellTotal);
        return;
    }
    // Boxes go into the grid cell by cell (a stable counting sort by first cell), so that the
    // earlier boxes of a cell are still in the cache when the next one comes.
    denseCells_.assign(static_cast<size_t>(cells), 0);
    firstCells_.resize(ranges_.size());
    for (uint32_t box : order_) {
        const CellRange& r = ranges_[box];
        firstCells_[box] = denseIndex(r.lo[0], r.lo[1], r.lo[2]);
        ++denseCells_[firstCells_[box]];
    }
    uint32_t start = 0;
    for (uint32_t& slot : denseCells_) {
        uint32_t n = slot;
        slot = start;
        start += n;
    }
    sorted_.resize(order_.size());
    for (uint32_t box : order_) {
        sorted_[denseCells_[firstCells_[box]]++] = box;
    }
    std::swap(order_, sorted_);
    std::fill(denseCells_.begin(), denseCells_.end(), kNoCell);
}

size_t BroadPhase::denseIndex(int32_t x, int32_t y, int32_t z) const {
    int64_t index = ((static_cast<int64_t>(z) - fieldLo_[2]) * fieldSize_[1] + (y - fieldLo_[1])) *
                        fieldSize_[0] +
                    (x - fieldLo_[0]);
    return static_cast<size_t>(index);
}

void BroadPhase::groupBoxes(const std::vector<Filter>& filters) {
    // Boxes with the same filter form a group. In a crowd of two sides most boxes in a cell
    // belong to a group the box at hand cannot pair with, and are never looked at.
    groupFilters_.clear();
    groupsAreExact_ = true;
    groupOf_.resize(filters.size());
    for (uint32_t box : order_) {
        const Filter f = filters[box];
        uint32_t g = 0;
        while (g < groupFilters_.size() &&
               (groupFilters_[g].category != f.category || groupFilters_[g].accepts != f.accepts)) {
            ++g;
        }
        if (g == kMaxGroups) {
            // Too many kinds: one group, and the filter test alone keeps pairs apart.
            groupFilters_.assign(1, Filter{~uint64_t{0}, ~uint64_t{0}});
            groupsAreExact_ = false;
            for (uint32_t each : order_) {
                groupOf_[each] = 0;
            }
            break;
        }
        if (g == groupFilters_.size()) {
            groupFilters_.push_back(f);
        }
        groupOf_[box] = static_cast<uint8_t>(g);
    }
    for (size_t g = 0; g < groupFilters_.size(); ++g) {
        groupPartners_[g] = 0;
        for (size_t h = 0; h < groupFilters_.size(); ++h) {
            if ((groupFilters_[g].accepts & groupFilters_[h].category) != 0) {
                groupPartners_[g] |= 1u << h;
            }
        }
    }
}

uint32_t BroadPhase::newCell() {
    buckets_.resize(buckets_.size() + groupFilters_.size(), Bucket{0, 0});
    return cellCount_++;
}

uint32_t BroadPhase::denseCellNumber(size_t index) {
    uint32_t& slot = denseCells_[index];
    if (slot == kNoCell) {
        slot = newCell();
    }
    return slot;
}

uint32_t BroadPhase::hashedCellNumber(int32_t x, int32_t y, int32_t z) {
    const uint32_t fresh = cellCount_;
    const uint32_t number = hashedCells_.Insert(cellKey(x, y, z), fresh);
    return number == fresh ? newCell() : number;
}

void BroadPhase::placeEntries() {
    // Every bucket (a cell's boxes of one group) learns first how many boxes will come, so that
    // its entries can lie side by side instead of in a list strewn over memory.
    const uint32_t groups = static_cast<uint32_t>(groupFilters_.size());
    buckets_.clear();
    cellCount_ = 0;
    visits_.clear();
    auto visit = [&](uint32_t box, uint32_t cell) {
        const uint32_t bucket = cell * groups + groupOf_[box];
        visits_.push_back(bucket);
        ++buckets_[bucket].filled;
    };
    // In the dense table a step along x, y or z moves the cell's index by a fixed stride.
    const size_t strideY = static_cast<size_t>(fieldSize_[0]);
    const size_t strideZ = strideY * static_cast<size_t>(fieldSize_[1]);
    for (uint32_t i : order_) {
        const CellRange& r = ranges_[i];
        size_t atX = dense_ ? firstCells_[i] : 0;
        for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x, ++atX) {
            size_t atY = atX;
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y, atY += strideY) {
                size_t at = atY;
                for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z, at += strideZ) {
                    visit(i, dense_ ? denseCellNumber(at) : hashedCellNumber(x, y, z));
                }
            }
        }
    }
    uint32_t start = 0;
    for (Bucket& bucket : buckets_) {
        bucket.start = start;
        start += bucket.filled;
        bucket.filled = 0;
    }
    entries_.resize(start);
}

void BroadPhase::pairOrdinary(const std::vector<Aabb>& boxes, const std::vector<Filter>& filters) {
    // Each box meets the boxes already placed in every cell it covers, the latest first. A pair
    // is reported only in the first cell the two share, so that it comes out once.
    struct Run {
        const Entry* oldest;
        const Entry* next;  // one past the newest not yet met
    };
    Entry* const entries = entries_.data();
    uint32_t visit = 0;
    for (uint32_t rank = 0; rank < order_.size(); ++rank) {
        const uint32_t i = order_[rank];
        const CellRange& r = ranges_[i];
        const Aabb bounds = boxes[i];
        const uint64_t accepts = filters[i].accepts;
        const uint32_t group = groupOf_[i];
        const uint32_t partners = groupPartners_[group];
        const Entry mine{bounds, {r.lo[0], r.lo[1], r.lo[2]}, rank};
        for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x) {
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y) {
                for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                    auto meet = [&](const Entry& other) {
                        bool firstShared = x == std::max(r.lo[0], other.firstCell[0]) &&
                                           y == std::max(r.lo[1], other.firstCell[1]) &&
                                           z == std::max(r.lo[2], other.firstCell[2]);
                        if (!firstShared || !bounds.Overlaps(other.bounds)) {
                            return;
                        }
                        const uint32_t box = order_[other.rank];
                        if (!groupsAreExact_ && (accepts & filters[box].category) == 0) {
                            return;
                        }
                        pairs_.push_back({std::min(box, i), std::max(box, i)});
                    };
                    const uint32_t bucket = visits_[visit];
                    const Bucket* cell = buckets_.data() + (bucket - group);
                    Run runs[kMaxGroups];
                    int runCount = 0;
                    for (uint32_t left = partners; left != 0; left &= left - 1) {
                        const Bucket& b = cell[std::countr_zero(left)];
                        if (b.filled != 0) {
                            runs[runCount++] = {entries + b.start, entries + b.start + b.filled};
                        }
                    }
                    if (runCount == 1) {
                        for (const Entry* e = runs[0].next; e != runs[0].oldest;) {
                            meet(*--e);
                        }
                    } else if (runCount > 1) {
                        // The groups' entries interleaved again by rank, latest first.
                        for (;;) {
                            Run* latest = nullptr;
                            for (Run* run = runs; run != runs + runCount; ++run) {
                                if (run->next != run->oldest &&
                                    (latest == nullptr ||
                                     run->next[-1].rank > latest->next[-1].rank)) {
                                    latest = run;
                                }
                            }
                            if (latest == nullptr) {
                                break;
                            }
                            meet(*--latest->next);
                        }
                    }
                    ++visit;
                    Bucket& own = buckets_[bucket];
                    entries[own.start + own.filled++] = mine;
                }
            }
        }
    }
}

void BroadPhase::pairLarge(const std::vector<Aabb>& boxes, const std::vector<Filter>& filters) {
    // Against everything else, and against each other once.
    const uint32_t count = static_cast<uint32_t>(boxes.size());
    for (uint32_t big : large_) {
        size_t nextLarge = 0;
        for (uint32_t i = 0; i < count; ++i) {
            bool iIsLarge = nextLarge < large_.size() && large_[nextLarge] == i;
            if (iIsLarge) {
                ++nextLarge;
            }
            if (i == big || (iIsLarge && i < big) ||
                (filters[big].accepts & filters[i].category) == 0 ||
                !boxes[big].Overlaps(boxes[i])) {
                continue;
            }
            pairs_.push_back({std::min(big, i), std::max(big, i)});
        }
    }
}

}  // namespace engine
