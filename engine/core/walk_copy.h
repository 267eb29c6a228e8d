// A copy of a list of handles for a walk that may run code which changes the list (hooks, calls by
// name): one kept buffer per nesting depth (what a walk calls may walk again), so that a steady
// frame allocates nothing. A deque, so that a deeper walk adding its buffer leaves the shallower
// ones in place. Each element type keeps its own buffers. Main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

template <typename T>
class WalkCopy {
public:
    WalkCopy() : depth_(depth()++) {
        if (depth_ == lists().size()) {
            lists().emplace_back();
        }
    }
    ~WalkCopy() {
        lists()[depth_].clear();
        --depth();
    }
    WalkCopy(const WalkCopy&) = delete;
    WalkCopy& operator=(const WalkCopy&) = delete;
    std::vector<Ref<T>>& List() { return lists()[depth_]; }

private:
    static std::deque<std::vector<Ref<T>>>& lists() {
        static std::deque<std::vector<Ref<T>>> all;
        return all;
    }
    static size_t& depth() {
        static size_t current = 0;
        return current;
    }
    size_t depth_;
};

}  // namespace engine
