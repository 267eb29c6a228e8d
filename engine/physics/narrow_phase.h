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

// Skipped leaves the point at zero and saves working it out; the normal and depth are the same to
// the bit either way. The physics step needs the point only where a contact begins.
enum class ContactPoint { Wanted, Skipped };

// The contact between a and b when they overlap or are at most `skin` apart; nullopt otherwise.
// Box against box is exact about touching; its point is an estimate inside the overlap.
std::optional<ShapeContact> FindContact(const WorldShape& a, const WorldShape& b, float skin,
                                        ContactPoint want = ContactPoint::Wanted);

namespace detail {
// The t in [0, 1] whose point p + t d is nearest the box [-h, h] (box space), as capsule against
// box looks for it: along one axis alone when the segment runs along it within the box's extent
// on the other two, else by the search over all three. Both give the same t to the bit; the
// second is here so that tests can hold the first to it.
float SegmentNearestToBox(Vec3 p, Vec3 d, Vec3 h);
float SegmentNearestToBoxFullSearch(Vec3 p, Vec3 d, Vec3 h);
}  // namespace detail

}  // namespace engine
