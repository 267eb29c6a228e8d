// What of the scene a camera cannot show: spheres wholly outside its view volume, and spheres so
// far away that they cover less than a fraction of a pixel; and how far ahead and how large on
// screen the rest is, for drawing nearest first and coarser when small. Built per camera per frame
// from a SceneView by the scene batches (the Draw stage); plain data, no clock. A view that
// does not cull sees everything.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

struct SceneView;

// A row of a 4 x 4 matrix, used as a plane: x, y, z the normal, w the offset.
struct PlaneRow {
    float x = 0, y = 0, z = 0, w = 0;

    float Distance(Vec3 p) const { return x * p.x + y * p.y + z * p.z + w; }
    PlaneRow operator+(const PlaneRow& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    PlaneRow operator-(const PlaneRow& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    PlaneRow operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
};

class ViewCulling {
public:
    explicit ViewCulling(const SceneView& view);

    // Whether any of the sphere may be inside the view volume.
    bool Sees(Vec3 center, float radius) const;
    // Whether the sphere is in front of the eye and smaller on screen than the smallest part
    // worth drawing.
    bool TooSmall(Vec3 center, float radius) const;
    // How far `point` lies in front of the eye, along the view (0 when not culling).
    float Depth(Vec3 point) const { return enabled_ ? w_.Distance(point) : 0.0f; }
    // Whether the sphere is in front of the eye and at most `pixels` across on screen.
    bool AtMostPixels(Vec3 center, float radius, float pixels) const;

private:
    // The sphere's diameter on screen; infinite when not culling or when it reaches the eye.
    float pixelsAcross(Vec3 center, float radius) const;

    bool enabled_ = false;
    std::array<PlaneRow, 6> planes_{};
    PlaneRow w_;  // clip-space w: the depth in front of the eye (1 everywhere when orthographic)
    float pixelsPerUnit_ = 0;  // at depth 1
};

}  // namespace engine
