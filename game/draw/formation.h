// Where the soldiers of a stroke stand: at arc lengths spacing, 2 × spacing, 3 × spacing, ...
// along the polyline of the recorded points, measured from its first point (which gets no
// soldier) up to its last one, each place on the straight piece between two recorded points.
// Pure geometry, no clock; the drawing pays for the places in this order.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace inkhold {

// A length that is a whole number of spacings up to float rounding counts as that whole number,
// so a stroke of exactly three spacings gets its third place however its pieces summed up.
// A spacing of 0 or less places nobody.
std::vector<engine::Vec3> FormationPoints(const std::vector<engine::Vec3>& points, float spacing);

}  // namespace inkhold
