/*
 * Keeps bodies on the walkable ground and reads its blocked shapes from templates. A position
 * passes through the boxes, then the circles, then the outer rectangle, once each; every step
 * starts from the previous result, so later steps win over earlier ones. The two codecs refuse
 * unknown members first, build a local value and assign it to the output only after the checks. A
 * ground hands itself to Crowd when it is created.
 */
#include "engine/nav/nav_ground.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/crowd.h"

namespace engine {
namespace {
// Pushes along the line from the box's nearest point to the centre, so a body rounds corners
// instead of meeting a larger square. With a box from 0 to 2 on both axes, radius 1 and centre
// (2.5, 1), the nearest point is (2, 1), the distance 0.5 and the scale 2, which gives (3, 1).
void pushOutOfBox(const NavBox& box, float& x, float& z, float radius) {
    const float nearestX = Clamp(x, box.min.x, box.max.x);
    const float nearestZ = Clamp(z, box.min.y, box.max.y);
    const float dx = x - nearestX;
    const float dz = z - nearestZ;
    const float distanceSquared = dx * dx + dz * dz;
    // Zero means the centre is inside the box or exactly on its edge, where the offset gives no
    // direction to push along.
    if (distanceSquared > 0) {
        if (distanceSquared < radius * radius) {
            const float scale = radius / std::sqrt(distanceSquared);
            x = nearestX + dx * scale;
            z = nearestZ + dz * scale;
        }
        return;
    }
    // The centre is inside: leave through the nearest side (ties in the order -x, +x, -z, +z).
    const float toSide[4] = {x - box.min.x, box.max.x - x, z - box.min.y, box.max.y - z};
    const int side = static_cast<int>(std::min_element(toSide, toSide + 4) - toSide);
    switch (side) {
        case 0:
            x = box.min.x - radius;
            break;
        case 1:
            x = box.max.x + radius;
            break;
        case 2:
            z = box.min.y - radius;
            break;
        default:
            z = box.max.y + radius;
            break;
    }
}

void pushOutOfCircle(const NavCircle& circle, float& x, float& z, float radius) {
    const float dx = x - circle.center.x;
    const float dz = z - circle.center.y;
    const float reach = circle.radius + radius;
    const float distanceSquared = dx * dx + dz * dz;
    if (distanceSquared >= reach * reach) {
        return;
    }
    // At the circle's centre there is no direction either, and the scale would divide by almost
    // zero, so the body leaves towards +x.
    if (distanceSquared < 1e-12f) {
        x = circle.center.x + reach;
        return;
    }
    const float scale = reach / std::sqrt(distanceSquared);
    x = circle.center.x + dx * scale;
    z = circle.center.y + dz * scale;
}

// A rectangle narrower than the body keeps the body centred on it.
float clampInto(float v, float lo, float hi, float radius) {
    // Otherwise the bounds given to Clamp would cross: from 0 to 1 with radius 0.75 they would be
    // 0.75 and 0.25. Here the result is 0.5.
    if (hi - lo <= 2 * radius) {
        return (lo + hi) / 2;
    }
    return Clamp(v, lo + radius, hi - radius);
}

Vec2 readPoint(json::View v, std::string_view member, const ReadContext& ctx) {
    std::optional<json::View> found = v.Find(member);
    // The dereference below relies on Fail not returning.
    if (!found) {
        ctx.Fail("needs \"" + std::string(member) + "\": [x, z]");
    }
    Vec2 point;
    FieldCodec<Vec2>::Read(*found, point, ctx.At(member));
    return point;
}

void refuseOtherMembers(json::View v, std::initializer_list<std::string_view> known,
                        const ReadContext& ctx) {
    v.ForEachMember([&](std::string_view name, json::View) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            ctx.At(name).Fail("unknown member");
        }
    });
}
}  // namespace

void NavGround::ConstrainPlanar(float& x, float& z, float radius) const {
    for (const NavBox& box : blockedBoxes) {
        pushOutOfBox(box, x, z, radius);
    }
    for (const NavCircle& circle : blockedCircles) {
        pushOutOfCircle(circle, x, z, radius);
    }
    x = clampInto(x, min.x, max.x, radius);
    z = clampInto(z, min.y, max.y, radius);
}

Vec3 NavGround::Constrain(Vec3 point, float radius) const {
    ConstrainPlanar(point.x, point.z, radius);
    point.y = height;
    return point;
}

void NavGround::Created() {
    Crowd::AddGround(*this);
}

void FieldCodec<NavBox>::Read(json::View v, NavBox& out, const ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected a box {\"min\": [x, z], \"max\": [x, z]}, found ") +
                 KindName(v.GetKind()));
    }
    refuseOtherMembers(v, {"min", "max"}, ctx);
    NavBox box{readPoint(v, "min", ctx), readPoint(v, "max", ctx)};
    // Equal bounds pass, so a box may be as thin as a line or a point.
    if (box.min.x > box.max.x || box.min.y > box.max.y) {
        ctx.Fail("\"min\" must not be beyond \"max\"");
    }
    out = box;
}

void FieldCodec<NavCircle>::Read(json::View v, NavCircle& out, const ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected a circle {\"center\": [x, z], \"radius\": r}, found ") +
                 KindName(v.GetKind()));
    }
    refuseOtherMembers(v, {"center", "radius"}, ctx);
    NavCircle circle{readPoint(v, "center", ctx), 0};
    std::optional<json::View> radius = v.Find("radius");
    if (!radius) {
        ctx.Fail("needs \"radius\"");
    }
    FieldCodec<float>::Read(*radius, circle.radius, ctx.At("radius"));
    // Zero is accepted: such a circle still keeps bodies away by their own radius.
    if (circle.radius < 0) {
        ctx.At("radius").Fail("must not be negative");
    }
    out = circle;
}

}  // namespace engine
