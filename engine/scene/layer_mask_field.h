// How a LayerMask field is read from a template or scene: a number (-1 for every layer) or a list
// of layer names from the project settings; an unknown name fails with its place in the file.
#pragma once

#include "engine/core/layer_mask.h"
#include "engine/scene/fields.h"

namespace engine {

template <>
struct FieldCodec<LayerMask> {
    static void Read(json::View v, LayerMask& out, const ReadContext& ctx);
    static void Copy(const LayerMask& src, LayerMask& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine
