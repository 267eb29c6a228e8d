// TrailEffect: a ribbon left behind by a moving object, as the list of points it passed through.
// Each frame at the Trails stage (after the late ticks, so the object is where it ends up this
// frame) points older than `time` seconds leave and, while emitting, the object's world position
// joins once it is `minVertexDistance` from the last point. Ages run on game time. The GL
// renderer draws the ribbon `width` wide with the material ("_Color" tints it). Main thread.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

struct TrailPoint {
    Vec3 position;     // world space
    double timeAdded;  // game time
};

class TrailEffect : public Renderer {
    ENGINE_COMPONENT(TrailEffect)
    TrailEffect() { castShadows = false; }

    float time = 1;  // seconds a point lives
    float width = 0.2f;
    float minVertexDistance = 0.05f;
    bool emitting = true;

    // Forgets every point; the trail starts again from wherever the object is next sampled.
    void Clear() { points_.clear(); }
    // Room for this many points, so that a trail that never held them yet allocates nothing as
    // it fills (pooled objects made ahead).
    void Reserve(size_t points) { points_.reserve(points); }
    // Oldest first.
    const std::vector<TrailPoint>& Points() const { return points_; }

    // Drops points older than `time` at game time `now`, then adds the object's position if
    // emitting and it has moved far enough. The frame's trail system calls it.
    void Sample(double now);

    std::string_view DefaultShaderName() const override { return "Trail/Default"; }

private:
    void RendererEnabled() override;
    void RendererDisabled() override;

    std::vector<TrailPoint> points_;
};

}  // namespace engine
