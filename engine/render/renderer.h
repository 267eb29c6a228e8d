// Renderer: what every drawn component shares: the material it draws with and whether it casts
// shadows. The material is shared (one asset, many renderers) until a renderer asks to write it:
// then that renderer gets its own copy, so that changing one unit's colour changes no other.
// Main thread; the GL renderer reads Rendering::ActiveRenderers() at the Draw stage.
#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Behaviour {
    ENGINE_COMPONENT(Renderer)
    // Template field "sharedMaterial": a resource path of an "X.mat.json". Null: the default
    // material of the renderer's kind. Assign it with SetSharedMaterial to drop an own copy.
    MaterialPtr sharedMaterial;
    bool castShadows = true;

    // What this renderer draws with: its own copy if it made one, else the shared material, else
    // the default material of its kind. Valid until the renderer's material next changes.
    const Material& material() const;
    // This renderer's own copy, made from material() on the first call; later calls give the same
    // copy. Writes to it reach this renderer only. Copies of the object (Instantiate) start from
    // the shared material again.
    Material& MaterialForWrite();
    bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }
    void SetSharedMaterial(MaterialPtr material);

    // The built-in shader drawn with when no material is given ("Standard", "Trail/Default", ...).
    virtual std::string_view DefaultShaderName() const = 0;

protected:
    // For renderer kinds that react to being switched on and off; the base keeps the list of
    // active renderers.
    virtual void RendererEnabled() {}
    virtual void RendererDisabled() {}

private:
    void Enabled() final;
    void Disabled() final;

    MaterialPtr ownMaterial_;
};

}  // namespace engine
