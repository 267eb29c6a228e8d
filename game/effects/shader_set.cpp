#include "game/effects/shader_set.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/ui/graphic.h"

namespace inkhold {

void ShaderSet::Created() {
    // No name means no swap: the object keeps drawing as it did, sharing its material as before.
    if (ShaderPath.empty()) {
        return;
    }
    auto* renderer = Owner().GetComponent<engine::Renderer>();
    auto* graphic = Owner().GetComponent<engine::Graphic>();
    if (renderer == nullptr && graphic == nullptr) {
        return;
    }
    const engine::Shader* shader = engine::FindShader(ShaderPath);
    if (shader == nullptr) {
        engine::Log::Error(
            engine::Str("ShaderSet on \"", Owner().Name(), "\": no shader \"", ShaderPath, "\""));
        return;
    }
    if (renderer != nullptr) {
        renderer->MaterialForWrite().SetShader(shader);
        return;
    }
    graphic->material.shader = ShaderPath;
}

}  // namespace inkhold
