/*
 * Linear probing over a power-of-two table kept at most half full, so a probe ends at the key or
 * at a free slot.
 */
#include "engine/physics/flat_map.h"

#include <utility>

namespace engine {

void FlatMap::Clear(size_t expected) {
    // Doubling from 16 keeps the capacity a power of two, which mask_ relies on: expected 20 needs
    // 40 slots and gets 64.
    size_t capacity = 16;
    while (capacity < expected * 2) {
        capacity *= 2;
    }
    slots_.assign(capacity, Slot{kNoKey, 0});
    mask_ = capacity - 1;
    size_ = 0;
}

size_t FlatMap::slotOf(uint64_t key) const {
    // Fibonacci hashing spreads neighbouring cells and serial numbers over the table.
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    // The mask keeps only low bits, so the shift first folds higher bits of the product into them.
    size_t slot = static_cast<size_t>(h ^ (h >> 29)) & mask_;
    while (slots_[slot].key != kNoKey && slots_[slot].key != key) {
        slot = (slot + 1) & mask_;
    }
    return slot;
}

const uint32_t* FlatMap::Find(uint64_t key) const {
    if (slots_.empty()) {
        return nullptr;
    }
    const Slot& slot = slots_[slotOf(key)];
    return slot.key == key ? &slot.value : nullptr;
}

uint32_t& FlatMap::Insert(uint64_t key, uint32_t value) {
    // Checked before the key is looked up, so even a key already stored can trigger a rehash that
    // moves the slots.
    if (slots_.empty() || (size_ + 1) * 2 > slots_.size()) {
        grow();
    }
    Slot& slot = slots_[slotOf(key)];
    if (slot.key != key) {
        slot = {key, value};
        ++size_;
    }
    return slot.value;
}

void FlatMap::grow() {
    std::vector<Slot> old = std::move(slots_);
    // Clear also zeroes size_, so the loop below counts the entries again.
    Clear(size_ < 8 ? 16 : size_ * 2);
    for (const Slot& s : old) {
        if (s.key != kNoKey) {
            slots_[slotOf(s.key)] = s;
            ++size_;
        }
    }
}

}  // namespace engine
