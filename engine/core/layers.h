// Named layers (0..31) of scene objects, used by physics, ray casts and cameras. The names come
// from the project settings; until they are loaded only "Default" (0) is known.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Layers {

constexpr int kCount = 32;

// Replaces the table: names[i] is the name of layer i (empty for unused layers).
void Define(const std::vector<std::string>& names);
// The layer's number, or -1 for an unknown name.
int NameToLayer(std::string_view name);
// The layer's name, or empty.
std::string LayerToName(int layer);
// A bit mask of the named layers; unknown names are skipped.
uint32_t Mask(std::initializer_list<std::string_view> names);
void Reset();

}  // namespace engine::Layers
