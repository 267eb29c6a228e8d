// Whether two world-space shapes touch, and how: the exact test that follows the broad phase.
// Pure functions of the two shapes; the physics step calls them once per candidate pair per tick.
#pragma once

#include <optional>

#include "engine/physics/shapes.h"

namespace engine {

struct ShapeContact {
    Vec3 point;   // world space, in the middle of the overlap
    Vec3 normal;  // unit, pointing from b toward a: the way a leaves b
    float depth;  // overlap along the normal; negative is a gap (only down to -skin)
};

// The contact between a and b when they overlap or are at most `skin` apart; nullopt otherwise.
// Box against box is exact about touching; its point is an estimate inside the overlap.
std::optional<ShapeContact> FindContact(const WorldShape& a, const WorldShape& b, float skin);

}  // namespace engine
