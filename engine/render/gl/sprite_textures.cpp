/*
 * Turns sprites into repeating, mipmapped textures and remembers them by path. A first request
 * loads the sprite, picks a pixel size, rasterises it and uploads the result; later ones only look
 * in the map. An upload leaves its texture bound to GL_TEXTURE_2D, so a caller must bind its own
 * again.
 */
#include "engine/render/gl/sprite_textures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_raster.h"

namespace engine::gl {
namespace {

// Shape sprites have no pixels of their own: their longer side is drawn at this many pixels
// (more when the native canvas is larger), enough for a tile seen across the battlefield.
constexpr float kShapePixels = 256;
// Caps shape sprites only; a picture keeps its own pixel size.
constexpr float kMaxPixels = 1024;

void pixelSize(const Sprite& sprite, int& width, int& height) {
    if (sprite.source == Sprite::Source::Picture && sprite.pixelWidth > 0 &&
        sprite.pixelHeight > 0) {
        width = sprite.pixelWidth;
        height = sprite.pixelHeight;
        return;
    }
    float w = std::max(sprite.nativeSize.x, 1.0f);
    float h = std::max(sprite.nativeSize.y, 1.0f);
    float longer = std::max(w, h);
    // Both sides share one scale, which keeps the proportions: 100 x 50 becomes 256 x 128, and
    // 2000 x 500 becomes 1024 x 256.
    float scale = std::clamp(longer, kShapePixels, kMaxPixels) / longer;
    width = std::max(1, static_cast<int>(std::lround(w * scale)));
    height = std::max(1, static_cast<int>(std::lround(h * scale)));
}

GLuint upload(const RgbaImage& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed, and this setting stays in the context for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    // The minifying filter reads mipmaps; without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

}  // namespace

SpriteTextures::~SpriteTextures() {
    glDeleteTextures(1, &sample_);
    for (const auto& [path, texture] : textures_) {
        // A 0 marks a path that gave no texture.
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
    }
}

GLuint SpriteTextures::Sample() {
    if (sample_ == 0) {
        // Square and a power of two on each side, as the rasterised shape sprites are.
        constexpr int kSide = 4;
        RgbaImage image;
        image.width = kSide;
        image.height = kSide;
        image.pixels.assign(static_cast<size_t>(kSide * kSide * 4), 255);
        sample_ = upload(image);
    }
    return sample_;
}

GLuint SpriteTextures::Get(const std::string& resourcePath) {
    if (auto found = textures_.find(resourcePath); found != textures_.end()) {
        return found->second;
    }
    GLuint texture = 0;
    if (std::shared_ptr<const Sprite> sprite = Sprites::Load(resourcePath)) {
        int width = 0, height = 0;
        pixelSize(*sprite, width, height);
        RgbaImage image = RasterizeSprite(*sprite, width, height);
        // GL reads width x height x 4 bytes from the pointer, so a shorter pixel array must not
        // reach the upload.
        if (image.width > 0 && image.height > 0 &&
            image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4) {
            texture = upload(image);
        } else {
            Log::Error(Str("render: sprite \"", resourcePath, "\" gave no pixels for a texture"));
        }
    }
    // Failures are stored as well, so a bad path is not loaded and rasterised again at every draw.
    textures_.emplace(resourcePath, texture);
    return texture;
}

}  // namespace engine::gl
