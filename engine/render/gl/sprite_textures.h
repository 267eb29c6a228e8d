// Textures that materials name by sprite resource path ("_MainTex"), made once per path: the sprite
// is rasterised on the CPU (engine/ui/sprite_raster.h) and uploaded to repeat, with mipmaps, for
// tiling over the ground. Owned by the scene renderer; main thread, GL context current.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of the sprite at `resourcePath`, made on first use; 0 when the sprite cannot be
    // loaded (Sprites::Load logs why, once) and then for the rest of the run.
    GLuint Get(const std::string& resourcePath);
    // A small white texture made as every sprite texture is, for drawing ahead of the first real
    // use (the driver builds its code for each kind of texture); made on first call.
    GLuint Sample();

private:
    std::unordered_map<std::string, GLuint> textures_;
    GLuint sample_ = 0;
};

}  // namespace engine::gl
