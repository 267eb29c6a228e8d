// The unit primitives that model parts are drawn with: one low-poly indexed mesh per shape, its
// corners shared between faces. The faceted look comes from the fragment shader, which takes each
// face's own normal from the screen-space slope of the position, so meshes carry no normals and
// every corner is shaded once however many faces meet there. Round shapes come in two levels of
// detail: close up, and a coarse one for parts only a few pixels across, where the extra sides
// would not show but would cost the vertex and raster work. Built on the CPU once, when the scene
// renderer starts; plain data, no clock.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/model_part.h"

namespace engine::gl {

// Shapes are those of model_part.h with every extent 1: centred on the origin, the cylinder,
// capsule and cone standing on y (the cone's tip at +y).
struct MeshVertex {
    Vec3 position;
    // Capsules only (0, 0 elsewhere): x is the end the vertex belongs to (-1 bottom, +1 top), y its
    // height from that end's rim in radii (-1..1, signed like x). The vertex shader rebuilds the
    // height from these, so that the ends stay round however tall the capsule is stretched.
    Vec2 capsule;
};

struct UnitMesh {
    std::vector<MeshVertex> vertices;
    // Triangles, three indices each, wound clockwise seen from outside (GL_CW front faces in the
    // engine's left-handed space).
    std::vector<uint16_t> indices;
};

enum class MeshDetail { Close, Coarse };
constexpr size_t kMeshDetailCount = 2;

UnitMesh BuildUnitMesh(PrimitiveShape shape, MeshDetail detail);

}  // namespace engine::gl
