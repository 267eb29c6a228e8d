// RingQueue<T>: a first-in-first-out queue in one ring buffer that only grows. Pools keep their
// idle objects in it: once a pool has held as many as it ever will, taking and giving back
// allocate nothing (std::deque allocates and frees a block each time its ends cross one). The
// queue owns its values; clear() keeps the storage. Iteration runs front to back. Main thread
// (no locking).
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class RingQueue {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return queue_->at(offset_); }
        pointer operator->() const { return &queue_->at(offset_); }
        const_iterator& operator++() {
            ++offset_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++offset_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.queue_ == b.queue_ && a.offset_ == b.offset_;
        }

    private:
        friend class RingQueue;
        const_iterator(const RingQueue* queue, size_t offset) : queue_(queue), offset_(offset) {}
        const RingQueue* queue_ = nullptr;
        size_t offset_ = 0;
    };

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    // How many values fit before the storage grows.
    size_t capacity() const { return slots_.size(); }

    // The oldest value; the queue must not be empty.
    const T& front() const { return slots_[head_]; }
    T& front() { return slots_[head_]; }

    void push_back(T value) {
        if (size_ == slots_.size()) {
            grow();
        }
        slots_[(head_ + size_) % slots_.size()] = std::move(value);
        ++size_;
    }
    // Drops the oldest value; the queue must not be empty. Its slot is reset, so that what the
    // value held is let go now rather than when the slot is next written.
    void pop_front() {
        slots_[head_] = T();
        head_ = (head_ + 1) % slots_.size();
        --size_;
    }
    void clear() {
        while (!empty()) {
            pop_front();
        }
        head_ = 0;
    }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

private:
    const T& at(size_t offset) const { return slots_[(head_ + offset) % slots_.size()]; }

    // Doubles the storage and lays the values out from its start, oldest first.
    void grow() {
        std::vector<T> larger(slots_.empty() ? kFirstCapacity : 2 * slots_.size());
        for (size_t i = 0; i < size_; ++i) {
            larger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        }
        slots_ = std::move(larger);
        head_ = 0;
    }

    static constexpr size_t kFirstCapacity = 8;
    std::vector<T> slots_;
    size_t head_ = 0;
    size_t size_ = 0;
};

}  // namespace engine
