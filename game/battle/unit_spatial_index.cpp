#include "game/battle/unit_spatial_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/object.h"

namespace inkhold {
namespace {

// Units per leaf: few enough that a leaf is read at a glance, enough to keep the tree shallow.
constexpr uint32_t kLeafSize = 8;
// A leaf's distances are worked out four at a time.
static_assert(kLeafSize % 4 == 0);
// The tree is built anew once moves and arrivals outnumber the units this many times. A unit's
// moves count once a frame (those between two queries are taken in together), so that is every
// sixteen frames or so of a moving crowd: the boxes widen by about half a unit's width.
constexpr size_t kChangesPerBuild = 16;
constexpr size_t kMinChangesPerBuild = 64;
// Far beyond any battlefield; past it float positions are too coarse to prune by.
constexpr float kFieldLimit = 1e6f;
// How many moved units ahead takeInMoves asks the cache for.
constexpr size_t kMovePrefetchAhead = 8;

// Float distances are rounded (by a few units in the last place); pruning keeps this much more
// than exact arithmetic needs, so that a unit on a box's edge is never left out.
double withRoundingSlack(double distance) {
    return distance * (1 + 1e-5) + 1e-4;
}

}  // namespace

bool UnitSpatialIndex::inField(engine::Vec3 p) {
    return std::abs(p.x) <= kFieldLimit && std::abs(p.y) <= kFieldLimit &&
           std::abs(p.z) <= kFieldLimit;  // false for not-a-number too
}

void UnitSpatialIndex::Add(int id, BaseUnit* unit) {
    uint32_t key = 0;
    if (mFreeSlots.empty()) {
        key = static_cast<uint32_t>(mSlots.size());
        mSlots.emplace_back();
        // Near picks each slot at most once: with room for all of them, a battle's searches
        // stop allocating once its crowd stops growing.
        mPicked.reserve(mSlots.capacity());
    } else {
        key = mFreeSlots.back();
        mFreeSlots.pop_back();
    }
    Slot& slot = mSlots[key];
    slot = Slot{};
    slot.id = id;
    slot.unit = unit;
    slot.transform = unit != nullptr ? &unit->GetTransform() : nullptr;
    const auto at = std::lower_bound(mById.begin(), mById.end(), std::make_pair(id, uint32_t{0}));
    mById.insert(at, {id, key});
    ++mChangesSinceBuild;
    if (unit == nullptr) {
        return;  // held only so that its removal finds it
    }
    engine::Transform& transform = unit->GetTransform();
    if (transform.Watcher() == nullptr) {
        transform.Watch(*this, key);
        slot.watched = true;
        place(key);
    } else {
        // Held twice (or watched by someone else): the other holder hears of its moves, so this
        // entry reads the unit's position on every query.
        scan(key);
    }
}

void UnitSpatialIndex::Remove(int id) {
    const auto at = std::lower_bound(mById.begin(), mById.end(), std::make_pair(id, uint32_t{0}));
    if (at == mById.end() || at->first != id) {
        return;
    }
    const uint32_t key = at->second;
    mById.erase(at);
    BaseUnit* unit = mSlots[key].unit.get();
    if (unit != nullptr && mSlots[key].watched) {
        unit->GetTransform().Unwatch();
    }
    unplace(key);
    mSlots[key] = Slot{};
    mFreeSlots.push_back(key);
}

void UnitSpatialIndex::Clear() {
    for (const Slot& slot : mSlots) {
        BaseUnit* unit = slot.unit.get();
        if (unit != nullptr && slot.watched) {
            unit->GetTransform().Unwatch();
        }
    }
    mSlots.clear();
    mFreeSlots.clear();
    mMoved.clear();
    mById.clear();
    mScanned.clear();
    mTreeCount = 0;
    mOutlyingCount = 0;
    mChangesSinceBuild = 0;
    mNodes.clear();
    mOrder.clear();
    mLeafEntries.Clear();
}

void UnitSpatialIndex::TransformMoved(uint32_t key) {
    // Noted only: a unit moves several times a frame (steering, turning, physics), and the next
    // query takes in where it ends up.
    if (key < mSlots.size() && mSlots[key].watched && !mSlots[key].moved) {
        mSlots[key].moved = true;
        mMoved.push_back(key);
    }
}

void UnitSpatialIndex::takeInMoves() {
    if (mMoved.empty()) {
        return;  // most queries of a frame: the first one took in every move
    }
    // The moved units' handles and transforms lie all over memory: the next ones are asked of
    // the cache while one is taken in. Their slots come first, as the rest is read from them.
    const size_t count = mMoved.size();
    const auto prefetchSlot = [this, count](size_t k) {
        if (k < count) {
            __builtin_prefetch(&mSlots[mMoved[k]]);
        }
    };
    const auto prefetchUnit = [this, count](size_t k) {
        if (k < count) {
            const Slot& slot = mSlots[mMoved[k]];
            slot.unit.Prefetch();
            __builtin_prefetch(slot.transform);
        }
    };
    for (size_t k = 0; k < kMovePrefetchAhead; ++k) {
        prefetchSlot(k + kMovePrefetchAhead);
        prefetchUnit(k);
    }
    for (size_t k = 0; k < count; ++k) {
        prefetchSlot(k + 2 * kMovePrefetchAhead);
        prefetchUnit(k + kMovePrefetchAhead);
        const uint32_t key = mMoved[k];
        Slot& slot = mSlots[key];
        if (!slot.moved) {
            continue;  // removed since, or listed twice as its slot was reused
        }
        slot.moved = false;
        ++mChangesSinceBuild;
        if (!slot.unit.alive()) {
            continue;
        }
        const engine::Transform& transform = *slot.transform;
        if (slot.place == Place::Tree && transform.Parent() == nullptr) {
            const engine::Vec3 position = transform.Position();
            if (inField(position)) {
                slot.position = position;
                mLeafEntries.SetPosition(slot.orderAt, position);
                widen(slot.leaf, position);
                continue;
            }
        }
        unplace(key);
        place(key);
    }
    mMoved.clear();
}

void UnitSpatialIndex::widen(uint32_t leaf, engine::Vec3 position) {
    for (uint32_t n = leaf; n != kNone; n = mNodes[n].parent) {
        Node& node = mNodes[n];
        if (position.x >= node.minX && position.x <= node.maxX && position.z >= node.minZ &&
            position.z <= node.maxZ) {
            return;  // and so are all boxes above it
        }
        node.minX = std::min(node.minX, position.x);
        node.maxX = std::max(node.maxX, position.x);
        node.minZ = std::min(node.minZ, position.z);
        node.maxZ = std::max(node.maxZ, position.z);
    }
}

// A unit outside the tree: far out (Outlying) or read on every query until the next build.
void UnitSpatialIndex::place(uint32_t key) {
    Slot& slot = mSlots[key];
    const BaseUnit* unit = slot.unit.get();
    if (unit != nullptr && unit->GetTransform().Parent() == nullptr &&
        !inField(unit->GetTransform().Position())) {
        slot.place = Place::Outlying;
        ++mOutlyingCount;
        return;
    }
    scan(key);
}

void UnitSpatialIndex::scan(uint32_t key) {
    Slot& slot = mSlots[key];
    slot.place = Place::Scanned;
    slot.scannedAt = static_cast<uint32_t>(mScanned.size());
    mScanned.push_back(key);
}

void UnitSpatialIndex::unplace(uint32_t key) {
    Slot& slot = mSlots[key];
    switch (slot.place) {
        case Place::Tree: {
            // Out of its leaf; the boxes stay as wide as they were until the next build.
            Node& leaf = mNodes[slot.leaf];
            const uint32_t lastAt = leaf.begin + leaf.count - 1;
            const uint32_t last = mOrder[lastAt];
            mOrder[slot.orderAt] = last;
            mLeafEntries.Copy(slot.orderAt, lastAt);
            mSlots[last].orderAt = slot.orderAt;
            mOrder[lastAt] = kNone;
            --leaf.count;
            --mTreeCount;
            break;
        }
        case Place::Scanned: {
            const uint32_t last = mScanned.back();
            mScanned[slot.scannedAt] = last;
            mSlots[last].scannedAt = slot.scannedAt;
            mScanned.pop_back();
            break;
        }
        case Place::Outlying:
            --mOutlyingCount;
            break;
        case Place::Free:
            break;
    }
    slot.place = Place::Free;
    slot.leaf = kNone;
    slot.orderAt = kNone;
    slot.scannedAt = kNone;
}

void UnitSpatialIndex::prepare(const Registry& registry) {
    if (registry.size() != mById.size()) {
        resync(registry);
    }
    takeInMoves();
    const size_t units = std::max(mTreeCount + mScanned.size(), kMinChangesPerBuild);
    if (mChangesSinceBuild > kChangesPerBuild * units ||
        mScanned.size() > kLeafSize + mTreeCount / 4) {
        build();
    }
}

// Only UnitManager changes the registries and it tells the index each time; this catches up
// with a registry changed behind its back, so that answers stay right.
void UnitSpatialIndex::resync(const Registry& registry) {
    Clear();
    for (const auto& [id, ref] : registry) {
        Add(id, ref.get());
    }
}

void UnitSpatialIndex::LeafEntries::Resize(size_t count) {
    x.resize(count + kLeafSize);
    y.resize(count + kLeafSize);
    z.resize(count + kLeafSize);
    id.resize(count + kLeafSize);
}

void UnitSpatialIndex::LeafEntries::Set(size_t at, engine::Vec3 position, int unitId) {
    SetPosition(at, position);
    id[at] = unitId;
}

void UnitSpatialIndex::LeafEntries::SetPosition(size_t at, engine::Vec3 position) {
    x[at] = position.x;
    y[at] = position.y;
    z[at] = position.z;
}

void UnitSpatialIndex::LeafEntries::Copy(size_t to, size_t from) {
    x[to] = x[from];
    y[to] = y[from];
    z[to] = z[from];
    id[to] = id[from];
}

void UnitSpatialIndex::LeafEntries::Clear() {
    x.clear();
    y.clear();
    z.clear();
    id.clear();
}

void UnitSpatialIndex::build() {
    mChangesSinceBuild = 0;
    mOrder.clear();
    mScanned.clear();
    for (uint32_t key = 0; key < mSlots.size(); ++key) {
        Slot& slot = mSlots[key];
        if (slot.place != Place::Tree && slot.place != Place::Scanned) {
            continue;
        }
        const BaseUnit* unit = slot.unit.get();
        if (unit == nullptr) {
            // Gone while registered: kept where it was (a query skips it).
            if (slot.place == Place::Tree) {
                mOrder.push_back(key);
            } else {
                slot.scannedAt = static_cast<uint32_t>(mScanned.size());
                mScanned.push_back(key);
            }
            continue;
        }
        const engine::Transform& transform = unit->GetTransform();
        if (slot.watched && transform.Parent() == nullptr && inField(transform.Position())) {
            slot.place = Place::Tree;
            slot.position = transform.Position();
            slot.scannedAt = kNone;
            mOrder.push_back(key);
        } else {
            slot.place = Place::Scanned;
            slot.scannedAt = static_cast<uint32_t>(mScanned.size());
            mScanned.push_back(key);
        }
    }
    mTreeCount = mOrder.size();
    mNodes.clear();
    if (!mOrder.empty()) {
        buildNode(0, static_cast<uint32_t>(mOrder.size()), kNone);
    }
    mLeafEntries.Resize(mOrder.size());
    for (size_t i = 0; i < mOrder.size(); ++i) {
        mLeafEntries.Set(i, mSlots[mOrder[i]].position, mSlots[mOrder[i]].id);
    }
}

uint32_t UnitSpatialIndex::buildNode(uint32_t begin, uint32_t end, uint32_t parent) {
    const auto index = static_cast<uint32_t>(mNodes.size());
    Node node{std::numeric_limits<float>::max(),
              std::numeric_limits<float>::max(),
              std::numeric_limits<float>::lowest(),
              std::numeric_limits<float>::lowest(),
              parent,
              kNone,
              kNone,
              begin,
              end - begin};
    for (uint32_t i = begin; i < end; ++i) {
        const engine::Vec3 p = mSlots[mOrder[i]].position;
        node.minX = std::min(node.minX, p.x);
        node.maxX = std::max(node.maxX, p.x);
        node.minZ = std::min(node.minZ, p.z);
        node.maxZ = std::max(node.maxZ, p.z);
    }
    mNodes.push_back(node);
    if (end - begin <= kLeafSize) {
        for (uint32_t i = begin; i < end; ++i) {
            mSlots[mOrder[i]].leaf = index;
            mSlots[mOrder[i]].orderAt = i;
        }
        return index;
    }
    // Halves along the box's longer side.
    const bool alongX = node.maxX - node.minX >= node.maxZ - node.minZ;
    const uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(mOrder.begin() + begin, mOrder.begin() + middle, mOrder.begin() + end,
                     [this, alongX](uint32_t a, uint32_t b) {
                         const engine::Vec3 pa = mSlots[a].position;
                         const engine::Vec3 pb = mSlots[b].position;
                         return alongX ? pa.x < pb.x : pa.z < pb.z;
                     });
    const uint32_t left = buildNode(begin, middle, index);
    const uint32_t right = buildNode(middle, end, index);
    mNodes[index].left = left;
    mNodes[index].right = right;
    mNodes[index].count = 0;
    return index;
}

inline double UnitSpatialIndex::boxDistanceSquared(const Node& node, double x, double z) {
    // Nested pairs pick the same value as the three-way max (the first of equal ones) and let the
    // compiler inline this into the queries' inner loops.
    const double dx = std::max(std::max(node.minX - x, 0.0), x - node.maxX);
    const double dz = std::max(std::max(node.minZ - z, 0.0), z - node.maxZ);
    return dx * dx + dz * dz;
}

void UnitSpatialIndex::consider(uint32_t key, engine::Vec3 from, Best& best) const {
    const Slot& slot = mSlots[key];
    BaseUnit* unit = slot.unit.get();
    if (unit == nullptr || unit->CurState == UnitState::None) {
        return;
    }
    // The same expression, argument order included, as the walk over the registry.
    const float distance = engine::Distance(from, unit->GetTransform().Position());
    if (best.unit == nullptr || distance < best.distance ||
        (distance == best.distance && slot.id < best.id)) {
        best = {unit, distance, slot.id};
    }
}

BaseUnit* UnitSpatialIndex::walkNearest(const Registry& registry, engine::Vec3 from) {
    // Not-a-number distances make "nearest" depend on the walk's order: walk as the registry
    // does, first come first kept.
    BaseUnit* best = nullptr;
    float bestDistance = 0;
    for (const auto& [id, ref] : registry) {
        BaseUnit* unit = ref.get();
        if (unit == nullptr || unit->CurState == UnitState::None) {
            continue;
        }
        const float distance = engine::Distance(from, unit->GetTransform().Position());
        if (best == nullptr || distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    return best;
}

bool UnitSpatialIndex::scannedOutOfField() const {
    for (const uint32_t key : mScanned) {
        const BaseUnit* unit = mSlots[key].unit.get();
        if (unit != nullptr && !inField(unit->GetTransform().Position())) {
            return true;
        }
    }
    return false;
}

BaseUnit* UnitSpatialIndex::Nearest(const Registry& registry, engine::Vec3 from,
                                    const BaseUnit* likely) {
    prepare(registry);
    if (mOutlyingCount > 0 || !inField(from) || scannedOutOfField()) {
        return walkNearest(registry, from);
    }
    Search search;
    uint32_t startLeaf = kNone;
    if (likely != nullptr) {
        // Held here under that slot if this index watches it; else looked up by ID (a unit held
        // twice, or one the other side holds).
        const engine::Transform& transform = likely->GetTransform();
        uint32_t key = kNone;
        if (transform.Watcher() == this) {
            key = transform.WatchKey();
        } else {
            const auto at = std::lower_bound(mById.begin(), mById.end(),
                                             std::make_pair(likely->ID, uint32_t{0}));
            if (at != mById.end() && at->first == likely->ID) {
                key = at->second;
            }
        }
        if (key < mSlots.size() && mSlots[key].unit.get() == likely) {
            consider(key, from, search.best);
            if (mSlots[key].place == Place::Tree) {
                startLeaf = mSlots[key].leaf;
            }
        }
    }
    for (const uint32_t key : mScanned) {
        consider(key, from, search.best);
    }
    if (sPlainWalk) {
        // Every leaf in turn, from the best of the likely and the scanned units.
        search.Tighten();
        for (const Node& node : mNodes) {
            if (node.left == kNone) {
                scanLeaf(node, from, search);
            }
        }
        return search.best.unit;
    }
    if (mNodes.empty()) {
        return search.best.unit;
    }
    if (startLeaf == kNone) {
        descend(0, from, search);
        return search.best.unit;
    }
    // From the likely unit's leaf up to the root, each time into the other half: the whole tree,
    // the likely unit's neighbourhood first, so that most other halves are passed over at once.
    descend(startLeaf, from, search);
    for (uint32_t child = startLeaf, parent = mNodes[child].parent; parent != kNone;
         child = parent, parent = mNodes[parent].parent) {
        const Node& node = mNodes[parent];
        const uint32_t otherHalf = node.left == child ? node.right : node.left;
        search.Tighten();
        if (!(boxDistanceSquared(mNodes[otherHalf], from.x, from.z) > search.prune)) {
            descend(otherHalf, from, search);
        }
    }
    return search.best.unit;
}

void UnitSpatialIndex::Search::Tighten() {
    if (best.unit != nullptr && best.distance != bestFound) {
        bestFound = best.distance;
        prune = withRoundingSlack(best.distance) * withRoundingSlack(best.distance);
        // A square root is rounded to within half a unit in the last place (2^-24 of it), so a
        // squared distance this much above the best's has a root above the best's.
        squaredCut = static_cast<double>(best.distance) * best.distance * (1 + 1e-5);
    }
}

inline void UnitSpatialIndex::scanLeaf(const Node& leaf, engine::Vec3 from, Search& search) const {
    // engine::Distance step by step, as consider() and the walk compute it, but the squared
    // distances of four units at once (each lane the very operations of one unit, in the same
    // order), so that a unit clearly farther than the best is passed over before the square root.
    using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
    float squaredOf[kLeafSize];
    for (uint32_t group = 0; group < leaf.count; group += 4) {
        const size_t at = leaf.begin + group;
        Lanes x;
        Lanes y;
        Lanes z;
        std::memcpy(&x, mLeafEntries.x.data() + at, sizeof x);
        std::memcpy(&y, mLeafEntries.y.data() + at, sizeof y);
        std::memcpy(&z, mLeafEntries.z.data() + at, sizeof z);
        const Lanes offsetX = from.x - x;
        const Lanes offsetY = from.y - y;
        const Lanes offsetZ = from.z - z;
        const Lanes squared = offsetX * offsetX + offsetY * offsetY + offsetZ * offsetZ;
        std::memcpy(squaredOf + group, &squared, sizeof squared);
    }
    Best& best = search.best;
    for (uint32_t k = 0; k < leaf.count; ++k) {
        const float squared = squaredOf[k];
        if (squared > search.squaredCut) {
            continue;
        }
        const uint32_t i = leaf.begin + k;
        const int id = mLeafEntries.id[i];
        const float distance = std::sqrt(squared);
        if (best.unit != nullptr &&
            (distance > best.distance || (distance == best.distance && id > best.id))) {
            continue;
        }
        BaseUnit* unit = mSlots[mOrder[i]].unit.get();
        if (unit != nullptr && unit->CurState != UnitState::None) {
            best = {unit, distance, id};
            search.Tighten();
        }
    }
}

void UnitSpatialIndex::descend(uint32_t top, engine::Vec3 from, Search& search) const {
    // Nearer boxes first; a box farther than the best so far cannot hold a nearer or equally
    // near unit (its units are at least that far in x/z alone).
    PendingBox stack[kMaxPending];
    size_t pending = 0;
    stack[pending++] = {top, boxDistanceSquared(mNodes[top], from.x, from.z)};
    while (pending > 0) {
        const PendingBox box = stack[--pending];
        search.Tighten();
        if (box.distanceSquared > search.prune) {
            continue;
        }
        const Node& node = mNodes[box.node];
        if (node.left == kNone) {
            scanLeaf(node, from, search);
            continue;
        }
        // The prune only tightens, so a child beyond it now would be passed over when popped (the
        // same test as there).
        const double toLeft = boxDistanceSquared(mNodes[node.left], from.x, from.z);
        const double toRight = boxDistanceSquared(mNodes[node.right], from.x, from.z);
        const bool leftFirst = toLeft <= toRight;
        const PendingBox nearer{leftFirst ? node.left : node.right, leftFirst ? toLeft : toRight};
        const PendingBox farther{leftFirst ? node.right : node.left, leftFirst ? toRight : toLeft};
        if (!(farther.distanceSquared > search.prune)) {
            stack[pending++] = farther;
        }
        if (!(nearer.distanceSquared > search.prune)) {
            stack[pending++] = nearer;
        }
    }
}

void UnitSpatialIndex::Near(const Registry& registry, engine::Vec3 center, float radius,
                            std::vector<BaseUnit*>& out) {
    prepare(registry);
    out.clear();
    if (mOutlyingCount > 0 || !inField(center) || !(radius <= kFieldLimit) || scannedOutOfField()) {
        for (const auto& [id, ref] : registry) {
            if (BaseUnit* unit = ref.get()) {
                out.push_back(unit);
            }
        }
        return;
    }
    mPicked.assign(mScanned.begin(), mScanned.end());
    const double reach = withRoundingSlack(std::max(radius, 0.0f));
    const double reachSquared = reach * reach;
    if (sPlainWalk) {
        for (const Node& node : mNodes) {
            for (uint32_t i = node.begin; node.left == kNone && i < node.begin + node.count; ++i) {
                const double dx = static_cast<double>(mLeafEntries.x[i]) - center.x;
                const double dz = static_cast<double>(mLeafEntries.z[i]) - center.z;
                if (dx * dx + dz * dz <= reachSquared) {
                    mPicked.push_back(mOrder[i]);
                }
            }
        }
    }
    PendingBox stack[kMaxPending];
    size_t pending = 0;
    if (!mNodes.empty() && !sPlainWalk) {
        stack[pending++] = {0, 0};
    }
    while (pending > 0) {
        const Node& node = mNodes[stack[--pending].node];
        if (boxDistanceSquared(node, center.x, center.z) > reachSquared) {
            continue;
        }
        if (node.left == kNone) {
            mPicked.insert(mPicked.end(), mOrder.begin() + node.begin,
                           mOrder.begin() + node.begin + node.count);
            continue;
        }
        stack[pending++] = {node.left, 0};
        stack[pending++] = {node.right, 0};
    }
    std::sort(mPicked.begin(), mPicked.end(),
              [this](uint32_t a, uint32_t b) { return mSlots[a].id < mSlots[b].id; });
    for (const uint32_t key : mPicked) {
        if (BaseUnit* unit = mSlots[key].unit.get()) {
            out.push_back(unit);
        }
    }
}

}  // namespace inkhold
