// Rectangles and scale-and-offset maps of the 2D UI: plain values, y up, origin at the bottom-left.
// A UiPlacement maps one UI object's local units (its pivot at the origin) to the units of its
// canvas or to screen pixels: moved, scaled and turned with its parents.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

constexpr Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

struct UiRect {
    Vec2 min;
    Vec2 max;

    static constexpr UiRect FromPositionSize(Vec2 position, Vec2 size) {
        return {position, position + size};
    }
    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Size() const { return max - min; }
    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included, so that a point on the border between two rectangles hits both.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    constexpr bool operator==(const UiRect&) const = default;
};

// x' = offset + axisX * x + axisY * y: where a local point lands. The axes carry the scale and
// the turn of the object and its parents.
struct UiPlacement {
    Vec2 offset;
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};

    constexpr Vec2 Apply(Vec2 local) const { return offset + axisX * local.x + axisY * local.y; }
    // The inverse map; a flattened map (a zero scale) gives the origin.
    Vec2 Unapply(Vec2 mapped) const {
        float det = axisX.x * axisY.y - axisY.x * axisX.y;
        if (det == 0) {
            return {};
        }
        Vec2 d = mapped - offset;
        return {(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
    }
    // The smallest upright rectangle holding the mapped one (the same rectangle when not turned).
    UiRect Apply(const UiRect& local) const {
        Vec2 corners[] = {Apply(local.min), Apply(local.max), Apply({local.min.x, local.max.y}),
                          Apply({local.max.x, local.min.y})};
        UiRect out{corners[0], corners[0]};
        for (Vec2 c : corners) {
            out.min = {std::min(out.min.x, c.x), std::min(out.min.y, c.y)};
            out.max = {std::max(out.max.x, c.x), std::max(out.max.y, c.y)};
        }
        return out;
    }
    // A map from the units of a child (whose own axes are given in this map's local units).
    constexpr UiPlacement Then(Vec2 origin, Vec2 childAxisX, Vec2 childAxisY) const {
        return {Apply(origin), axisX * childAxisX.x + axisY * childAxisX.y,
                axisX * childAxisY.x + axisY * childAxisY.y};
    }
    // This map followed by a uniform scale (canvas units to screen pixels).
    constexpr UiPlacement Scaled(float factor) const {
        return {offset * factor, axisX * factor, axisY * factor};
    }
    constexpr bool IsUpright() const { return axisX.y == 0 && axisY.x == 0; }
};

}  // namespace engine
