// A part of a primitive model: one box, sphere, cylinder, capsule or cone, placed relative to the
// model (or to a parent part) and tagged with the role the renderer poses it by (a weapon swings
// in the attack state, legs step while moving). Plain data, owned by its ModelRenderer.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/fields.h"

namespace engine {

// In templates:
//   {"shape": "capsule", "size": [0.5, 1, 0.5], "offset": [0, 0.5, 0], "rotation": [0, 0, 0],
//    "color": "#C04040", "role": "body", "parent": 0}
// Sizes are full extents in the part's own axes: a box's edges; a sphere's diameters; a cylinder,
// capsule or cone stands on y (height) with x and z its diameters, and a cone's tip is at +y.

enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Cone };
enum class PartRole { Body, Head, Weapon, Shield, Wing, Tail, Leg, Arm, Prop };

struct ModelPart {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size = Vec3::One();
    Vec3 offset;  // centre of the part, in its parent's frame (the model's when it has none)
    Quat rotation;
    Color color = Color::White();  // multiplies the material's "_Color"
    PartRole role = PartRole::Body;
    int parent = -1;  // index of an earlier part, or -1
};

// The part's frame in model space: its offset and rotation after its parents'. A parent that does
// not come before the part (only possible in code; templates refuse it) is ignored. Sizes do not
// pass to children.
Mat4 PartToModel(const std::vector<ModelPart>& parts, size_t index);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveShape, "box", "sphere", "cylinder", "capsule", "cone")
ENGINE_ENUM_NAMES(engine::PartRole, "body", "head", "weapon", "shield", "wing", "tail", "leg",
                  "arm", "prop")

namespace engine {

template <>
struct FieldCodec<ModelPart> {
    static void Read(json::View v, ModelPart& out, const ReadContext& ctx);
    static void Copy(const ModelPart& src, ModelPart& dst, const CopyContext&) { dst = src; }
};

// A list of parts, where each parent must come before its children.
template <>
struct FieldCodec<std::vector<ModelPart>> {
    static void Read(json::View v, std::vector<ModelPart>& out, const ReadContext& ctx);
    static void Copy(const std::vector<ModelPart>& src, std::vector<ModelPart>& dst,
                     const CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
