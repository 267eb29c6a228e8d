/*
 * Reads lists of model parts from JSON and works out where a part stands in its model. Both halves
 * rest on one rule, that a parent comes earlier in the list than its children: the list reader
 * enforces it, and PartToModel relies on it to end its recursion.
 */
#include "engine/render/model_part.h"

#include "engine/core/log.h"

namespace engine {

// The index must be within the list. With no rotations, a part offset by y 0.5 from a parent at y
// 1 ends up at y 1.5.
Mat4 PartToModel(const std::vector<ModelPart>& parts, size_t index) {
    const ModelPart& part = parts[index];
    // The scale is one, so the matrix leaves out the part's size.
    Mat4 local = Mat4::TRS(part.offset, part.rotation, Vec3::One());
    if (part.parent < 0 || static_cast<size_t>(part.parent) >= index) {
        return local;
    }
    // The parent's frame goes on the left, so its rotation also turns the child's offset.
    return PartToModel(parts, static_cast<size_t>(part.parent)) * local;
}

// Fields that the JSON leaves out keep the value already in the part.
void FieldCodec<ModelPart>::Read(json::View v, ModelPart& out, const ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected a part object, found ") + KindName(v.GetKind()));
    }
    v.ForEachMember([&](std::string_view key, json::View value) {
        ReadContext at = ctx.At(key);
        if (key == "shape") {
            FieldCodec<PrimitiveShape>::Read(value, out.shape, at);
        } else if (key == "size") {
            FieldCodec<Vec3>::Read(value, out.size, at);
        } else if (key == "offset") {
            FieldCodec<Vec3>::Read(value, out.offset, at);
        } else if (key == "rotation") {
            FieldCodec<Quat>::Read(value, out.rotation, at);
        } else if (key == "color") {
            FieldCodec<Color>::Read(value, out.color, at);
        } else if (key == "role") {
            FieldCodec<PartRole>::Read(value, out.role, at);
        } else if (key == "parent") {
            FieldCodec<int>::Read(value, out.parent, at);
        } else {
            at.Fail("unknown part field (shape, size, offset, rotation, color, role, parent)");
        }
    });
}

void FieldCodec<std::vector<ModelPart>>::Read(json::View v, std::vector<ModelPart>& out,
                                              const ReadContext& ctx) {
    if (!v.IsArray()) {
        ctx.Fail(std::string("expected a list of parts, found ") + KindName(v.GetKind()));
    }
    // Every part starts from the defaults, so nothing of an earlier list survives.
    out.assign(v.Size(), ModelPart{});
    for (size_t i = 0; i < v.Size(); ++i) {
        FieldCodec<ModelPart>::Read(v[i], out[i], ctx.At(i));
        // Checked here because a single part does not know its index: part 2 may name -1, 0 or 1,
        // and part 0 only -1.
        if (out[i].parent < -1 || out[i].parent >= static_cast<int>(i)) {
            ctx.At(i).At("parent").Fail(Str("parent ", out[i].parent,
                                            " is not an earlier part (0 to ",
                                            static_cast<int>(i) - 1, ") or -1"));
        }
    }
}

}  // namespace engine
