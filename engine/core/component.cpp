/*
 * Marks a component for removal; a second call returns early, so Destroy queues it at most once.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

void Component::Destroy() {
    if (destroying_) {
        return;
    }
    destroying_ = true;
    if (owner_->IsLive()) {
        World::Get().QueueComponentDestroy(*this);
    }
}

}  // namespace engine
