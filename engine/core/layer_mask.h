// A set of layers (bit i stands for layer i, see layers.h) for ray casts and cameras. Plain value;
// converts to the bit mask that Physics::Raycast takes. Templates and scenes write a mask as a
// number (-1 for every layer) or a list of layer names (engine/scene/layer_mask_field.h).
#pragma once

#include <cstdint>

namespace engine {

struct LayerMask {
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;

    uint32_t bits = kEverything;

    constexpr operator uint32_t() const { return bits; }  // NOLINT: a mask is its bits
};

}  // namespace engine
