#include "engine/render/trail_effect.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/rendering.h"

namespace engine {

void TrailEffect::Sample(double now) {
    // Points are in the order they were added, so the expired ones are at the front.
    auto firstLive = std::find_if(points_.begin(), points_.end(),
                                  [&](const TrailPoint& p) { return now - p.timeAdded < time; });
    points_.erase(points_.begin(), firstLive);
    if (!emitting) {
        return;
    }
    Vec3 position = GetTransform().Position();
    if (points_.empty() || Distance(points_.back().position, position) >= minVertexDistance) {
        points_.push_back({position, now});
    }
}

void TrailEffect::RendererEnabled() {
    Rendering::Track(*this);
}

void TrailEffect::RendererDisabled() {
    Rendering::Untrack(*this);
}

}  // namespace engine
