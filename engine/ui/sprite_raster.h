// Draws a sprite into pixels on the CPU: a picture is resampled, a shape description is painted
// shape by shape with smooth (anti-aliased) edges. The renderer puts the result in its atlas;
// tests read it directly. Pure functions; no clock.
#pragma once

#include "engine/render/rgba_image.h"
#include "engine/ui/sprite.h"

namespace engine {

// The whole sprite drawn into `width` x `height` pixels (its native canvas stretched evenly).
RgbaImage RasterizeSprite(const Sprite& sprite, int width, int height);

}  // namespace engine
