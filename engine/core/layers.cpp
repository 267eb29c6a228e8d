/*
 * Keeps the layer names in one process-wide array indexed by layer number; lookups by name walk it
 * from layer 0, so the lowest match wins.
 */
#include "engine/core/layers.h"

#include <array>
#include <cstdint>

namespace engine::Layers {
namespace {
std::array<std::string, kCount>& table() {
    static std::array<std::string, kCount> names = {"Default"};
    return names;
}
}  // namespace

void Define(const std::vector<std::string>& names) {
    auto& t = table();
    // Names from the earlier table must not linger. "Default" goes too unless `names` brings it,
    // and names past the 32nd are dropped.
    t.fill({});
    for (size_t i = 0; i < names.size() && i < t.size(); ++i) {
        t[i] = names[i];
    }
}

int NameToLayer(std::string_view name) {
    const auto& t = table();
    for (int i = 0; i < kCount; ++i) {
        // Unused layers are skipped, so an empty name gives -1 and not the first gap.
        if (!t[i].empty() && t[i] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) {
        return {};
    }
    return table()[layer];
}

uint32_t Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) {
            mask |= 1u << layer;
        }
    }
    return mask;
}

void Reset() {
    auto& t = table();
    t.fill({});
    t[0] = "Default";
}

}  // namespace engine::Layers
