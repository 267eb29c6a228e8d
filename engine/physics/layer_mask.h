// A set of layers (bit i stands for layer i) for ray casts and cameras. In templates and scenes a
// mask is a number (-1 for every layer) or a list of layer names from the project settings.
// Plain value; converts to the bit mask that Physics::Raycast takes.
#pragma once

#include <cstdint>

#include "engine/scene/fields.h"

namespace engine {

struct LayerMask {
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;

    uint32_t bits = kEverything;

    constexpr operator uint32_t() const { return bits; }  // NOLINT: a mask is its bits
};

template <>
struct FieldCodec<LayerMask> {
    static void Read(json::View v, LayerMask& out, const ReadContext& ctx);
    static void Copy(const LayerMask& src, LayerMask& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine
