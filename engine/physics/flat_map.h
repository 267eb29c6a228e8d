// A hash map from 64-bit keys to 32-bit values with open addressing, for the tables the physics
// step rebuilds every tick (grid cells, touching pairs, bodies by object). Never iterated, so its
// layout cannot leak into the order of results. Owned by its user; no clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class FlatMap {
public:
    // Every key but this one may be stored.
    static constexpr uint64_t kNoKey = ~uint64_t{0};

    // Empties the map and makes room for `expected` keys without growing.
    void Clear(size_t expected);
    // The value stored under key, or null. Valid until the next Insert or Clear.
    const uint32_t* Find(uint64_t key) const;
    // The value under key, stored as `value` first when the key is new.
    uint32_t& Insert(uint64_t key, uint32_t value);
    size_t Size() const { return size_; }

private:
    // Key and value side by side: one cache line per probe.
    struct Slot {
        uint64_t key;
        uint32_t value;
    };
    size_t slotOf(uint64_t key) const;
    void grow();

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t size_ = 0;
};

}  // namespace engine
