// Material: a shader and the values it draws with: colours ("_Color"), numbers ("_Glossiness") and
// textures by resource path ("_MainTex"). A plain value: copying one gives an independent
// material. Shared materials are loaded from "X.mat.json" (materials.h); renderers copy one
// before writing it (renderer.h). Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/shader.h"

namespace engine {

class Material {
public:
    explicit Material(const Shader& shader, std::string name = {});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const Shader& GetShader() const { return *shader_; }
    // Swaps the shader; values set before stay. Null (a name FindShader did not know) is logged
    // as an error and the shader stays as it was.
    void SetShader(const Shader* shader);

    // [SECTION] Properties
    // Values may be set under any name; a shader reads the ones it lists. A value that was never
    // set reads as the fallback.
    Color GetColor(std::string_view property, Color fallback = Color::White()) const;
    void SetColor(std::string_view property, Color value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value);
    // A texture's resource path; "" when none was set.
    std::string GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string resourcePath);
    bool HasValue(std::string_view property) const;

    // The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }

private:
    const Shader* shader_;
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
