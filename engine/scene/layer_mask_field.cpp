/*
 * Turns JSON into mask bits, one bit per layer index; a list is gathered in a local, so `out`
 * changes only once every name is known.
 */
#include "engine/scene/layer_mask_field.h"

#include "engine/core/layers.h"

namespace engine {

void FieldCodec<LayerMask>::Read(json::View v, LayerMask& out, const ReadContext& ctx) {
    if (v.IsInteger()) {
        // The cast wraps modulo 2^32, which is how -1 sets all 32 bits.
        out.bits = static_cast<uint32_t>(v.AsInteger());
        return;
    }
    if (!v.IsArray()) {
        ctx.Fail(std::string("expected a layer mask (a number or a list of layer names), found ") +
                 KindName(v.GetKind()));
    }
    uint32_t bits = 0;
    for (size_t i = 0; i < v.Size(); ++i) {
        if (!v[i].IsString()) {
            ctx.At(i).Fail(std::string("expected a layer name, found ") + KindName(v[i].GetKind()));
        }
        int layer = Layers::NameToLayer(v[i].AsString());
        if (layer < 0) {
            ctx.At(i).Fail("unknown layer \"" + v[i].AsString() + "\"");
        }
        // Layers 3 and 5 give 8 | 32 = 40; a repeated name changes nothing.
        bits |= 1u << layer;
    }
    out.bits = bits;
}

}  // namespace engine
