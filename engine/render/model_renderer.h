// ModelRenderer: draws a model made of primitive parts (model_part.h) at its object's placement,
// with its material ("Standard" when none). Template fields: "parts", plus the Renderer's
// "sharedMaterial" and "castShadows". The GL renderer poses the parts by role from the object's
// animation state; this component only holds the model. Main thread.
#pragma once

#include <vector>

#include "engine/render/model_part.h"
#include "engine/render/renderer.h"

namespace engine {

class ModelRenderer : public Renderer {
    ENGINE_COMPONENT(ModelRenderer)
    std::vector<ModelPart> parts;

    std::string_view DefaultShaderName() const override { return "Standard"; }
};

}  // namespace engine
