/*
 * Colours, numbers and texture paths sit in three separate maps by property name, so one name can
 * hold a value in each. Setters write without asking the shader, and getters share one lookup with
 * a fallback. The shader pointer starts from a reference and is replaced only by a non-null one,
 * so it can be dereferenced unchecked.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace engine {
namespace {
// The maps compare with std::less<>, so a string_view finds its key without building a string.
template <typename Map, typename Value>
Value lookup(const Map& map, std::string_view key, Value fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

// Only the shader's address is kept: it must outlive the material and its copies.
Material::Material(const Shader& shader, std::string name)
    : shader_(&shader), name_(std::move(name)) {}

void Material::SetShader(const Shader* shader) {
    if (shader == nullptr) {
        Log::Error(
            Str("material \"", name_, "\": no such shader; keeping \"", shader_->name, "\""));
        return;
    }
    shader_ = shader;
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    return lookup(colors_, property, fallback);
}

void Material::SetColor(std::string_view property, Color value) {
    colors_.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    return lookup(floats_, property, fallback);
}

void Material::SetFloat(std::string_view property, float value) {
    floats_.insert_or_assign(std::string(property), value);
}

std::string Material::GetTexture(std::string_view property) const {
    return lookup(textures_, property, std::string());
}

void Material::SetTexture(std::string_view property, std::string resourcePath) {
    textures_.insert_or_assign(std::string(property), std::move(resourcePath));
}

bool Material::HasValue(std::string_view property) const {
    return colors_.contains(property) || floats_.contains(property) || textures_.contains(property);
}

}  // namespace engine
