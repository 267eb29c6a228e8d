// Calls one hook that takes an argument (CollisionBegan, the pointer handlers) on every enabled
// behaviour of an object, as the world does for the plain hooks: a failure is logged with the
// hook, the behaviour and the object, and the next behaviour still gets its call. Main thread.
#pragma once

#include <exception>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/walk_copy.h"

namespace engine {

template <typename Arg>
void CallOnBehaviours(Object& object, const char* hookName, void (Behaviour::*hook)(const Arg&),
                      const Arg& arg) {
    // Handlers may add or remove components: walk a copy, and skip what went away.
    WalkCopy<Behaviour> copy;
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
