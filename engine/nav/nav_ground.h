// The walkable ground of the scene: a rectangle in x/z at a height, minus blocked boxes and
// circles. Agents are kept on it (their whole radius inside the rectangle, out of the blocked
// shapes). Coordinates are world x/z (Vec2.x is x, Vec2.y is z); the placement of the object that
// holds the component is ignored. The first active NavGround in creation order is the one used.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/fields.h"

namespace engine {

// An axis-aligned blocked rectangle in x/z.
struct NavBox {
    Vec2 min;
    Vec2 max;
};

struct NavCircle {
    Vec2 center;
    float radius = 0;
};

class NavGround : public Behaviour {
    ENGINE_COMPONENT(NavGround)

    Vec2 min{-50, -50};
    Vec2 max{50, 50};
    float height = 0;
    std::vector<NavBox> blockedBoxes;
    std::vector<NavCircle> blockedCircles;

    // The nearest place for a body of `radius` at `point`: pushed out of the blocked shapes, then
    // into the rectangle (which wins where the two disagree), at the ground's height.
    Vec3 Constrain(Vec3 point, float radius) const;
    // Where a body of `radius` at (x, z) may stand, without the height: the same as Constrain.
    void ConstrainPlanar(float& x, float& z, float radius) const;

    void Created() override;
};

// In templates a box is {"min": [x, z], "max": [x, z]} and a circle {"center": [x, z],
// "radius": r}.
template <>
struct FieldCodec<NavBox> {
    static void Read(json::View v, NavBox& out, const ReadContext& ctx);
    static void Copy(const NavBox& src, NavBox& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<NavCircle> {
    static void Read(json::View v, NavCircle& out, const ReadContext& ctx);
    static void Copy(const NavCircle& src, NavCircle& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine
