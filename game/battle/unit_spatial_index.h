// A tree of boxes over the x/z plane of one side's registered units (a bounding volume
// hierarchy), so that a search looks at the units around a point instead of at the whole side,
// and skips the empty ground between a unit and the opposing crowd. Owned by UnitManager, one per
// side, told of every registration and removal; it watches each unit's transform, notes the units
// that move, and before the next query widens the boxes around each (O(1) for most), so a query
// sees exactly the positions a walk over the registry would see at that moment and gives the
// walk's answer. Every so many moves the tree is built anew around the crowd. Main thread, frame
// clock.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "game/battle/base_unit.h"

namespace inkhold {

class UnitSpatialIndex final : public engine::Transform::MoveWatcher {
public:
    using Registry = std::map<int, engine::Ref<BaseUnit>>;

    UnitSpatialIndex() = default;
    UnitSpatialIndex(const UnitSpatialIndex&) = delete;
    UnitSpatialIndex& operator=(const UnitSpatialIndex&) = delete;
    // Does not touch the units: at the process's end their handles may be gone before it. Clear()
    // first wherever units may outlive the index.
    ~UnitSpatialIndex() = default;

    // The registry took `unit` under `id` (null: a unit already gone) / let go of `id` / was
    // emptied. Clear() also stops watching the transforms of the units still held.
    void Add(int id, BaseUnit* unit);
    void Remove(int id);
    void Clear();

    // The nearest unit of `registry` (the side this index follows) to `from`, by 3D distance,
    // that exists and is not in state None; of equally near ones the lowest ID, which is the
    // first in registry order. Null when there is none. `likely` (may be null) is a unit the
    // caller expects to be the answer, such as the last one found: the search starts from it and
    // passes over everything farther, which changes the time taken, never the answer.
    BaseUnit* Nearest(const Registry& registry, engine::Vec3 from,
                      const BaseUnit* likely = nullptr);

    // Every existing unit of `registry` that may lie within `radius` (3D) of `center`, in ID
    // order: a superset that the caller narrows with its own exact test.
    void Near(const Registry& registry, engine::Vec3 center, float radius,
              std::vector<BaseUnit*>& out);

    void TransformMoved(uint32_t key) override;

    // Queries walk a plain array of every unit's position (the index's own copy, kept up to date
    // as units move) instead of descending the tree: the same answers, found by brute force. A
    // second baseline for the benchmarks beside the registry walk; kept for the process.
    static void SetPlainWalk(bool plain) { sPlainWalk = plain; }

private:
    static constexpr uint32_t kNone = ~uint32_t{0};

    // Where a unit is looked for.
    enum class Place : uint8_t {
        Free,      // the slot holds no unit
        Tree,      // in a leaf of the tree, at its cached position
        Scanned,   // new since the last build, below a parent (it moves unseen with it) or held
                   // twice: its position is read on every query
        Outlying,  // not finite or beyond any battlefield: queries walk the registry instead
    };
    struct Slot {
        engine::Vec3 position;       // the transform's position at its last move (Tree only)
        uint32_t leaf = kNone;       // Tree: its leaf
        uint32_t orderAt = kNone;    // Tree: its index in mOrder
        uint32_t scannedAt = kNone;  // Scanned: its index in mScanned
        int id = 0;
        Place place = Place::Free;
        bool watched = false;  // its unit's transform reports moves to this slot
        bool moved = false;    // listed in mMoved: its unit moved since the last query
        engine::Ref<BaseUnit> unit;
        // The unit's own transform, read only while `unit` is alive: taking in a move then reads
        // the transform without going through the unit first.
        const engine::Transform* transform = nullptr;
    };
    // A box in x/z around every unit below it; a leaf holds mOrder[begin, begin + count).
    struct Node {
        float minX;
        float minZ;
        float maxX;
        float maxZ;
        uint32_t parent;
        uint32_t left;  // kNone for a leaf
        uint32_t right;
        uint32_t begin;
        uint32_t count;
    };
    // A box a query has still to look at. A walk down the tree leaves at most one box per level
    // behind (two for the last), and halving at the median keeps the tree below 60 levels.
    struct PendingBox {
        uint32_t node;
        double distanceSquared;
    };
    static constexpr size_t kMaxPending = 64;
    struct Best {
        BaseUnit* unit = nullptr;
        float distance = 0;
        int id = 0;
    };

    // The best found so far and how far a box may be to be looked into, squared, with the slack.
    struct Search {
        Best best;
        float bestFound = -1;
        double prune = std::numeric_limits<double>::infinity();
        // A unit whose squared distance is above this is farther than the best.
        double squaredCut = std::numeric_limits<double>::infinity();
        // Narrows the prune and the cut to the best found so far.
        void Tighten();
    };
    // Every unit below `top` that could beat the best so far.
    void descend(uint32_t top, engine::Vec3 from, Search& search) const;
    // Every unit of one leaf that could beat the best so far.
    void scanLeaf(const Node& leaf, engine::Vec3 from, Search& search) const;

    void prepare(const Registry& registry);
    // Brings the moved units' places up to date.
    void takeInMoves();
    void resync(const Registry& registry);
    void build();
    uint32_t buildNode(uint32_t begin, uint32_t end, uint32_t parent);
    void place(uint32_t slot);
    void unplace(uint32_t slot);
    void scan(uint32_t slot);
    void widen(uint32_t leaf, engine::Vec3 position);
    static bool inField(engine::Vec3 p);
    static double boxDistanceSquared(const Node& node, double x, double z);
    // A unit read on every query (Scanned): its position is read from its transform.
    void consider(uint32_t slot, engine::Vec3 from, Best& best) const;
    static BaseUnit* walkNearest(const Registry& registry, engine::Vec3 from);
    bool scannedOutOfField() const;

    std::vector<Slot> mSlots;
    std::vector<uint32_t> mFreeSlots;
    std::vector<uint32_t> mMoved;  // slots whose units moved since the last query
    // (ID, slot) in ID order: the registry's order, and how a removal finds its slot.
    std::vector<std::pair<int, uint32_t>> mById;
    std::vector<uint32_t> mScanned;
    size_t mTreeCount = 0;
    size_t mOutlyingCount = 0;
    // Moves and arrivals since the last build; once they outnumber the units many times, the
    // next query builds the tree anew (tight boxes again), which costs O(log N) per move.
    size_t mChangesSinceBuild = 0;

    std::vector<Node> mNodes;      // the root first
    std::vector<uint32_t> mOrder;  // slots, each leaf's together
    // Beside mOrder, each tree unit's position and ID, field by field, so that a leaf is read in
    // one place and its distances are worked out four at a time. A leaf's lanes past its last
    // unit are read and not used: the arrays are a leaf longer than mOrder.
    struct LeafEntries {
        std::vector<float> x;
        std::vector<float> y;
        std::vector<float> z;
        std::vector<int> id;
        void Resize(size_t count);
        void Set(size_t at, engine::Vec3 position, int unitId);
        void SetPosition(size_t at, engine::Vec3 position);
        void Copy(size_t to, size_t from);
        void Clear();
    };
    LeafEntries mLeafEntries;
    std::vector<uint32_t> mPicked;  // Near: candidate slots before sorting by ID
    static inline bool sPlainWalk = false;
};

}  // namespace inkhold
