// Where a flying item is, in the units its flight is measured in: a UI object's pivot in the units
// of its root canvas (the 1080 × 1920 reference layout, so speeds and distances look the same on
// every screen), any other object's world position. z is the UI object's local z. Main thread.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace inkhold {

engine::Vec3 FlyPosition(const engine::Object& object);
void SetFlyPosition(engine::Object& object, engine::Vec3 position);

// Start point `index` of `count` spread evenly along x from centre − spread to centre + spread
// (the centre itself for a single one), so that a handful of coins leave from across a text.
engine::Vec3 RowPoint(engine::Vec3 centre, int index, int count, float spread);

}  // namespace inkhold
