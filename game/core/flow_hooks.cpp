/*
 * Holds one process-wide FlowHooks value in a function-local static; Install replaces it whole,
 * Get reads it.
 */
#include "game/core/flow_hooks.h"

#include <utility>

namespace inkhold {
namespace {
FlowHooks& installed() {
    static FlowHooks hooks;
    return hooks;
}
}  // namespace

void FlowHooks::Install(FlowHooks hooks) {
    installed() = std::move(hooks);
}

const FlowHooks& FlowHooks::Get() {
    return installed();
}

}  // namespace inkhold
