#include "engine/render/view_culling.h"

#include <cmath>
#include <limits>

#include "engine/render/scene_batches.h"

namespace engine {
namespace {

// A part whose widest extent covers less of the screen than this, in pixels, is left out.
constexpr float kSmallestPartPixels = 0.5f;

PlaneRow rowOf(const Mat4& m, int row) {
    return {m.m[0][row], m.m[1][row], m.m[2][row], m.m[3][row]};
}

}  // namespace

ViewCulling::ViewCulling(const SceneView& view) : enabled_(view.culls) {
    if (!enabled_) {
        return;
    }
    const Mat4& m = view.viewProjection;
    const PlaneRow x = rowOf(m, 0), y = rowOf(m, 1), z = rowOf(m, 2);
    w_ = rowOf(m, 3);
    // The six planes of the view volume, -w <= x, y, z <= w, each scaled to give distances.
    const PlaneRow planes[6] = {w_ + x, w_ - x, w_ + y, w_ - y, w_ + z, w_ - z};
    for (size_t i = 0; i < planes_.size(); ++i) {
        const float length = std::sqrt(planes[i].x * planes[i].x + planes[i].y * planes[i].y +
                                       planes[i].z * planes[i].z);
        planes_[i] = length > 0 ? planes[i] * (1 / length) : PlaneRow{0, 0, 0, 1};
    }
    // Clip-space y per world unit (the same in every direction of a rigid view), over the
    // viewport's half height.
    const float yScale = std::sqrt(y.x * y.x + y.y * y.y + y.z * y.z);
    pixelsPerUnit_ = yScale * view.pixelHeight * 0.5f;
}

bool ViewCulling::Sees(Vec3 center, float radius) const {
    if (!enabled_) {
        return true;
    }
    for (const PlaneRow& plane : planes_) {
        if (plane.Distance(center) < -radius) {
            return false;
        }
    }
    return true;
}

float ViewCulling::pixelsAcross(Vec3 center, float radius) const {
    if (!enabled_ || pixelsPerUnit_ <= 0) {
        return std::numeric_limits<float>::infinity();
    }
    const float depth = w_.Distance(center);
    // Reaching to or behind the eye: as large as can be.
    if (depth <= radius) {
        return std::numeric_limits<float>::infinity();
    }
    return 2 * radius * pixelsPerUnit_ / depth;
}

bool ViewCulling::TooSmall(Vec3 center, float radius) const {
    return pixelsAcross(center, radius) < kSmallestPartPixels;
}

bool ViewCulling::AtMostPixels(Vec3 center, float radius, float pixels) const {
    return pixelsAcross(center, radius) <= pixels;
}

}  // namespace engine
