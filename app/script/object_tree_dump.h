// What an `inspect` step writes: an object and its subtree as JSON, with each object's name,
// active flags, placement (world position, local position, rotation and scale) and its
// components, each with the live fields its types register (engine/scene/field_readout.h: texts,
// fill amounts, sprites, toggles, sliders, rectangles on the screen, units with their facing and
// target). Components without such fields are listed by type. Read-only; main thread, between
// frames.
#pragma once

#include "app/script/json_out.h"

namespace engine {
class Object;
}

namespace app {

// `depth` levels of children below `object` (negative: all); deeper children are counted only.
JsonOut DumpObjectTree(const engine::Object& object, int depth);

}  // namespace app
