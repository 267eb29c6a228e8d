// Calls one hook that takes an argument (CollisionBegan, the pointer handlers) on every enabled
// behaviour of an object, as the world does for the plain hooks: a failure is logged with the
// hook, the behaviour and the object, and the next behaviour still gets its call. Main thread.
#pragma once

#include <deque>
#include <exception>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {
// The copies that the hooks walk, one per nesting depth (a handler may raise a hook again), kept
// between calls so that collisions in a steady frame allocate nothing. A deque, so that a deeper
// call adding its list leaves the shallower ones in place.
class HookWalkCopy {
public:
    HookWalkCopy() : depth_(depth()++) {
        if (depth_ == lists().size()) {
            lists().emplace_back();
        }
    }
    ~HookWalkCopy() {
        lists()[depth_].clear();
        --depth();
    }
    HookWalkCopy(const HookWalkCopy&) = delete;
    HookWalkCopy& operator=(const HookWalkCopy&) = delete;
    std::vector<Ref<Behaviour>>& List() { return lists()[depth_]; }

private:
    static std::deque<std::vector<Ref<Behaviour>>>& lists() {
        static std::deque<std::vector<Ref<Behaviour>>> all;
        return all;
    }
    static size_t& depth() {
        static size_t current = 0;
        return current;
    }
    size_t depth_;
};
}  // namespace detail

template <typename Arg>
void CallOnBehaviours(Object& object, const char* hookName, void (Behaviour::*hook)(const Arg&),
                      const Arg& arg) {
    // Handlers may add or remove components: walk a copy, and skip what went away.
    detail::HookWalkCopy copy;
    std::vector<Ref<Behaviour>>& targets = copy.List();
    for (const auto& c : object.Components()) {
        if (c->IsBehaviour()) {
            targets.emplace_back(static_cast<Behaviour*>(c.get()));
        }
    }
    for (const Ref<Behaviour>& ref : targets) {
        Behaviour* b = ref.get();
        if (b == nullptr || !b->IsActiveAndEnabled() || b->IsDestroying()) {
            continue;
        }
        try {
            (b->*hook)(arg);
        } catch (const std::exception& e) {
            Log::Error(Str(hookName, " of ", b->TypeName(), " on \"", object.Name(),
                           "\" failed: ", e.what()));
        } catch (...) {
            Log::Error(Str(hookName, " of ", b->TypeName(), " on \"", object.Name(),
                           "\" failed with an unknown error"));
        }
    }
}

}  // namespace engine
