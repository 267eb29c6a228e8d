// ModelRenderer: draws a model made of primitive parts (model_part.h) at its object's placement,
// with its material ("Standard" when none). Template fields: "parts", the ground ring and the
// bar below, plus the Renderer's "sharedMaterial" and "castShadows". The GL renderer poses the
// parts by role from the object's animation state; this component only holds the model and what
// it shows around it, which whoever owns the object may change on any frame. Main thread.
#pragma once

#include <vector>

#include "engine/render/model_part.h"
#include "engine/render/renderer.h"

namespace engine {

class ModelRenderer : public Renderer {
    ENGINE_COMPONENT(ModelRenderer)
    std::vector<ModelPart> parts;

    // A ring on the ground round the model's foot, drawn with its blob shadow (whether or not it
    // casts one): "ringColor" (alpha 0, the default: no ring) and "ringRadius", the ring's outer
    // edge in the model's own units (the object's scale applies).
    Color ringColor = Color::Clear();
    float ringRadius = 0.5f;

    // A small bar over the model that always faces the camera and is drawn over everything of the
    // scene: shown while "barVisible", filled from its left end to "barFill" (0 to 1) in
    // "barColor", the rest dark. "barHeight" is where its middle sits above the object's origin,
    // in the model's own units; "barWidth" is in world units.
    bool barVisible = false;
    float barFill = 1;
    Color barColor = Color::White();
    float barHeight = 2;
    float barWidth = 0.9f;

    std::string_view DefaultShaderName() const override { return "Standard"; }
};

}  // namespace engine
