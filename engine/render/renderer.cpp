/*
 * Resolves the material a renderer draws with and keeps the active list in step as it is switched
 * on and off. Both material() and MaterialForWrite put the renderer's own copy before the shared
 * one.
 */
#include "engine/render/renderer.h"

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/render/materials.h"
#include "engine/render/rendering.h"

namespace engine {

const Material& Renderer::material() const {
    if (ownMaterial_) {
        return *ownMaterial_;
    }
    if (sharedMaterial) {
        return *sharedMaterial;
    }
    const Material* fallback = Materials::DefaultFor(DefaultShaderName());
    if (fallback == nullptr) {
        throw EngineError(Str(TypeName(), ": default shader \"", DefaultShaderName(),
                              "\" is not a built-in shader"));
    }
    return *fallback;
}

Material& Renderer::MaterialForWrite() {
    if (!ownMaterial_) {
        // Without an own copy yet, material() gives the shared or default material here, and that
        // is what gets copied.
        ownMaterial_ = std::make_shared<Material>(material());
        ownMaterial_->SetName(ownMaterial_->Name() + " (Instance)");
    }
    return *ownMaterial_;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    sharedMaterial = std::move(material);
    // An own copy left in place would go on hiding the new shared material.
    ownMaterial_.reset();
}

void Renderer::Enabled() {
    Rendering::Track(*this);
    RendererEnabled();
}

void Renderer::Disabled() {
    Rendering::Untrack(*this);
    RendererDisabled();
}

}  // namespace engine
