#include "engine/render/gl/ui_shaders.h"

#include "engine/render/gl/gl_program.h"

namespace engine::gl {
namespace {

constexpr const char* kVertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGrey;
uniform vec2 uPixelToClip;
out highp vec2 vTexCoord;
out mediump vec4 vColor;
out mediump float vGrey;
void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    vGrey = aGrey;
    gl_Position = vec4(aPosition * uPixelToClip - 1.0, 0.0, 1.0);
}
)";

// Texture coordinates stay highp: a 2048 atlas needs more than mediump's 10 bits. Atlas pages
// are premultiplied (filtered without dark fringes) and divided back here, so that blending
// stays straight alpha for atlas and render target alike.
constexpr const char* kFragmentSource = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform bool uPremultiplied;
in highp vec2 vTexCoord;
in vec4 vColor;
in float vGrey;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vTexCoord);
    if (uPremultiplied) {
        t.rgb = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
    }
    vec4 c = t * vColor;
    float luminance = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(c.rgb, vec3(luminance), vGrey), c.a);
}
)";

}  // namespace

UiProgram BuildUiProgram() {
    UiProgram ui;
    ui.program = BuildProgram("UI", kVertexSource, kFragmentSource);
    if (ui.program != 0) {
        ui.pixelToClip = glGetUniformLocation(ui.program, "uPixelToClip");
        ui.texture = glGetUniformLocation(ui.program, "uTexture");
        ui.premultiplied = glGetUniformLocation(ui.program, "uPremultiplied");
    }
    return ui;
}

}  // namespace engine::gl
