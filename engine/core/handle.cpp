/*
 * Gives each Handled object a slot in the shared table and puts the slot on a free list when the
 * object goes.
 */
#include "engine/core/handle.h"

namespace engine {
namespace detail {
namespace {
// Never destroyed, like the table of slots.
std::vector<uint32_t>& freeSlots() {
    static auto* list = new std::vector<uint32_t>();
    return *list;
}
}  // namespace
}  // namespace detail

Handled::Handled() {
    auto& slots = detail::HandleSlots();
    auto& freeList = detail::freeSlots();
    if (freeList.empty()) {
        index_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    } else {
        index_ = freeList.back();
        freeList.pop_back();
    }
    detail::HandleSlot& slot = slots[index_];
    slot.target = this;
    // Raised here and again in the destructor: a first holder gets 1, freeing makes it 2, the next
    // holder gets 3, so old handles never match the new one.
    generation_ = ++slot.generation;
}

Handled::~Handled() {
    detail::HandleSlot& slot = detail::HandleSlots()[index_];
    slot.target = nullptr;
    ++slot.generation;
    detail::freeSlots().push_back(index_);
}

}  // namespace engine
