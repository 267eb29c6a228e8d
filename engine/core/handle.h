// Weak handles to engine-owned things (objects and components). Every Handled thing takes a slot
// in one process-wide table; a Ref<T> stores the slot and its generation and turns dead when the
// thing is deleted (for scene objects: at the end of the frame in which they were destroyed).
// Main thread only. The table only grows; freed slots are reused with a new generation.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Handled;

namespace detail {
struct HandleSlot {
    Handled* target = nullptr;
    uint32_t generation = 0;
};
// Never destroyed: objects held by other statics (the resource cache, the world) may leave after
// it at exit, and their handles must still find a table. Inline, since every handle read asks.
inline std::vector<HandleSlot>& HandleSlots() {
    // Slot 0 is the null handle and never handed out.
    static auto* slots = new std::vector<HandleSlot>(1);
    return *slots;
}
}  // namespace detail

class Handled {
public:
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    uint32_t HandleIndex() const { return index_; }
    uint32_t HandleGeneration() const { return generation_; }

protected:
    Handled();
    ~Handled();

private:
    uint32_t index_;
    uint32_t generation_;
};

// A weak handle: copyable, comparable, never keeps its target alive. "Gone" means !alive().
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
        if (target != nullptr) {
            index_ = target->HandleIndex();
            generation_ = target->HandleGeneration();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : index_(other.RawIndex()), generation_(other.RawGeneration()) {}

    T* get() const {
        if (index_ == 0) {
            return nullptr;
        }
        const detail::HandleSlot& slot = detail::HandleSlots()[index_];
        return slot.generation == generation_ ? static_cast<T*>(slot.target) : nullptr;
    }
    bool alive() const { return get() != nullptr; }
    // Asks the cache for the table entry that a later get() reads: a hint for walks over many
    // handles, whose entries lie all over the table.
    void Prefetch() const { __builtin_prefetch(&detail::HandleSlots()[index_]); }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // The same target seen as a more derived type; empty when it is not one.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    // Two handles are equal when they name the same slot and generation, alive or not.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }
    uint32_t RawIndex() const { return index_; }
    uint32_t RawGeneration() const { return generation_; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
