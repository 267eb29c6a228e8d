// Shaders by name: the built-in set the renderer can draw with, described without GL (name, how it
// blends, whether it takes the light, which material properties it reads). The GL renderer
// compiles one program per entry. Built once on first use, never changed; main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderBlend { Opaque, AlphaBlend, Additive };
enum class ShaderPropertyKind { Color, Number, Texture };

struct ShaderProperty {
    std::string name;  // "_Color", "_MainTex", ...
    ShaderPropertyKind kind = ShaderPropertyKind::Color;
};

struct Shader {
    std::string name;
    ShaderBlend blend = ShaderBlend::Opaque;
    bool lit = false;  // takes the scene's light and shadows
    std::vector<ShaderProperty> properties;

    // The property of that name, or null when this shader does not read it.
    const ShaderProperty* FindProperty(std::string_view propertyName) const;
};

// The built-in shader of that name ("Standard", "UI/ImageGreyShader", ...), or null. An unknown
// name is not an error here: the caller knows whether it matters and says so.
const Shader* FindShader(std::string_view name);
// Every built-in shader, in a fixed order (pointers stay valid for the run).
const std::vector<Shader>& BuiltInShaders();

}  // namespace engine
