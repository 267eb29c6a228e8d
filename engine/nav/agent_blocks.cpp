#include "engine/nav/agent_blocks.h"

#include <memory>
#include <new>
#include <vector>

namespace engine::AgentBlocks {
namespace {

constexpr size_t kPlacesPerBlock = 512;
static_assert(kPlaceSize % alignof(std::max_align_t) == 0);

struct FreePlace {
    FreePlace* next;
};

struct Store {
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    size_t usedInLast = kPlacesPerBlock;
    FreePlace* freed = nullptr;
};

// Never destroyed: agents still held by objects that statics destroy at exit (the world) give
// their places back after every static made later than the first agent is gone.
Store& store() {
    static Store* s = new Store;
    return *s;
}

}  // namespace

void* Take(size_t size) {
    if (size > kPlaceSize) {
        throw std::bad_alloc();
    }
    Store& s = store();
    if (s.freed != nullptr) {
        FreePlace* place = s.freed;
        s.freed = place->next;
        return place;
    }
    if (s.usedInLast == kPlacesPerBlock) {
        // new[] of bytes is aligned for any type of its size or less.
        s.blocks.push_back(std::make_unique<std::byte[]>(kPlaceSize * kPlacesPerBlock));
        s.usedInLast = 0;
    }
    return s.blocks.back().get() + kPlaceSize * s.usedInLast++;
}

void Give(void* place) {
    if (place == nullptr) {
        return;
    }
    Store& s = store();
    s.freed = new (place) FreePlace{s.freed};
}

}  // namespace engine::AgentBlocks
