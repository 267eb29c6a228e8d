#include "engine/render/shader.h"

namespace engine {
namespace {
constexpr auto kColor = ShaderPropertyKind::Color;
constexpr auto kNumber = ShaderPropertyKind::Number;
constexpr auto kTexture = ShaderPropertyKind::Texture;

std::vector<Shader> makeBuiltIns() {
    // Every shader reads "_Color" so that tinting works the same on any renderer.
    return {
        {"Standard",
         ShaderBlend::Opaque,
         true,
         // _TileSize: world units one repeat of _MainTex covers, mapped flat from above.
         {{"_Color", kColor},
          {"_MainTex", kTexture},
          {"_Glossiness", kNumber},
          {"_TileSize", kNumber}}},
        {"Unlit/Color", ShaderBlend::Opaque, false, {{"_Color", kColor}}},
        {"Unlit/Texture", ShaderBlend::Opaque, false, {{"_Color", kColor}, {"_MainTex", kTexture}}},
        {"Unlit/Transparent",
         ShaderBlend::AlphaBlend,
         false,
         {{"_Color", kColor}, {"_MainTex", kTexture}}},
        {"UI/Default",
         ShaderBlend::AlphaBlend,
         false,
         {{"_Color", kColor}, {"_MainTex", kTexture}}},
        // Draws the image in shades of grey: _GreyAmount 1 is fully grey, 0 the image as it is.
        {"UI/ImageGreyShader",
         ShaderBlend::AlphaBlend,
         false,
         {{"_Color", kColor}, {"_MainTex", kTexture}, {"_GreyAmount", kNumber}}},
        {"Particles/Additive",
         ShaderBlend::Additive,
         false,
         {{"_Color", kColor}, {"_MainTex", kTexture}}},
        {"Particles/AlphaBlended",
         ShaderBlend::AlphaBlend,
         false,
         {{"_Color", kColor}, {"_MainTex", kTexture}}},
        {"Trail/Default",
         ShaderBlend::AlphaBlend,
         false,
         {{"_Color", kColor}, {"_MainTex", kTexture}}},
    };
}
}  // namespace

const ShaderProperty* Shader::FindProperty(std::string_view propertyName) const {
    for (const ShaderProperty& p : properties) {
        if (p.name == propertyName) {
            return &p;
        }
    }
    return nullptr;
}

const std::vector<Shader>& BuiltInShaders() {
    static const std::vector<Shader> shaders = makeBuiltIns();
    return shaders;
}

const Shader* FindShader(std::string_view name) {
    for (const Shader& shader : BuiltInShaders()) {
        if (shader.name == name) {
            return &shader;
        }
    }
    return nullptr;
}

}  // namespace engine
