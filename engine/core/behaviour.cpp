/*
 * Switches a behaviour on or off; a repeated value does nothing, and the cached flag is updated
 * before the World is told.
 */
#include "engine/core/behaviour.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    activeAndEnabled_ = enabled_ && Owner().ActiveInHierarchy();
    if (Owner().IsLive()) {
        World::Get().BehaviourEnabledChanged(*this);
    }
}

}  // namespace engine
