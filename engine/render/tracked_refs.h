// TrackedRefs: weak handles kept in the order they were added, each at most once, where adding,
// removing and finding one costs the same however long the list is. Where each entry stands is
// kept by its handle slot; a removed entry leaves a hole (a null handle) that is closed, keeping
// the order, when the list is next read whole (or once holes make up half of it). Each entry
// carries a flag for the owner's use, cleared when it is added. Owned by the render module's
// lists; main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

template <typename T>
class TrackedRefs {
public:
    // At the end, unless the handle is there already. A null handle is not added.
    void Add(const Ref<T>& ref) {
        const uint32_t slot = ref.RawIndex();
        if (slot == 0 || find(ref) != kNowhere) {
            return;
        }
        if (slot >= positions_.size()) {
            // As large as the handle table may grow without moving, so that this grows in the
            // frames in which that table does (which allocate anyway).
            positions_.resize(std::max<size_t>(slot + 1, detail::HandleSlots().capacity()),
                              kNowhere);
        }
        // Closing enough holes beats moving the storage to a larger block.
        if (entries_.size() == entries_.capacity() && holes_ * 8 >= entries_.size()) {
            closeHoles();
        }
        positions_[slot] = static_cast<uint32_t>(entries_.size());
        entries_.push_back(ref);
        flags_.push_back(false);
    }

    void Remove(const Ref<T>& ref) {
        const uint32_t at = find(ref);
        if (at == kNowhere) {
            return;
        }
        entries_[at] = Ref<T>();
        flags_[at] = false;
        positions_[ref.RawIndex()] = kNowhere;
        ++holes_;
        // Bounds a list that is changed often and read seldom.
        if (holes_ * 2 > entries_.size()) {
            closeHoles();
        }
    }

    bool Contains(const Ref<T>& ref) const { return find(ref) != kNowhere; }

    // Every entry in the order added. Valid until the next Add or Remove.
    const std::vector<Ref<T>>& Entries() {
        closeHoles();
        return entries_;
    }

    // The same with holes still open (null handles), for walks that skip dead handles anyway and
    // should not pay for closing them.
    const std::vector<Ref<T>>& EntriesWithHoles() const { return entries_; }

    // No effect on a handle that is not in the list.
    void SetFlag(const Ref<T>& ref, bool flag) {
        const uint32_t at = find(ref);
        if (at != kNowhere) {
            flags_[at] = flag;
        }
    }

    // Appends the flagged entries to `out`, in the list's order.
    void CollectFlagged(std::vector<Ref<T>>& out) const {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (flags_[i]) {
                out.push_back(entries_[i]);
            }
        }
    }

private:
    static constexpr uint32_t kNowhere = std::numeric_limits<uint32_t>::max();

    uint32_t find(const Ref<T>& ref) const {
        const uint32_t slot = ref.RawIndex();
        if (slot == 0 || slot >= positions_.size()) {
            return kNowhere;
        }
        const uint32_t at = positions_[slot];
        return at < entries_.size() && entries_[at] == ref ? at : kNowhere;
    }

    void closeHoles() {
        if (holes_ == 0) {
            return;
        }
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].RawIndex() == 0) {
                continue;
            }
            entries_[kept] = entries_[i];
            flags_[kept] = flags_[i];
            // A dead handle may share its slot with a newer entry; the newer one stands later
            // in the list, so it has the last word here.
            positions_[entries_[kept].RawIndex()] = static_cast<uint32_t>(kept);
            ++kept;
        }
        entries_.resize(kept);
        flags_.resize(kept);
        holes_ = 0;
    }

    std::vector<Ref<T>> entries_;
    std::vector<bool> flags_;
    std::vector<uint32_t> positions_;  // by handle slot; kNowhere, or stale where find disagrees
    size_t holes_ = 0;
};

}  // namespace engine
