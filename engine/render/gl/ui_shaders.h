// The UI's one shader program: screen-pixel positions, a texture (atlas page or render target)
// times a per-vertex tint, and a per-vertex grey amount for the desaturating material; output in
// straight alpha. Owned by the UiRenderer; main thread, with the GL context current.
#pragma once

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

// Vertex attribute locations, as the sources' layout qualifiers give them.
enum UiAttribute : GLuint {
    kUiPosition = 0,  // vec2, screen pixels, origin bottom-left
    kUiTexCoord = 1,  // vec2
    kUiColor = 2,     // vec4 from normalised bytes, straight alpha
    kUiGrey = 3,      // float: 0 as is, 1 fully desaturated
};

struct UiProgram {
    GLuint program = 0;
    GLint pixelToClip = -1;    // vec2: 2 / framebuffer size
    GLint texture = -1;        // sampler2D, unit 0
    GLint premultiplied = -1;  // bool: the texture is an atlas page (premultiplied alpha)
};

// Zero program, with the reason logged, when it does not build.
UiProgram BuildUiProgram();

}  // namespace engine::gl
