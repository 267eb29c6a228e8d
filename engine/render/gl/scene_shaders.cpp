/*
 * GLSL sources for five vertex and fragment pairs, each held as one string. Each vertex stage
 * works out a point in world space, projects it with u_viewProjection and hands the fragment stage
 * what it needs to shade: a world position, a place within a shape, or colours. The out names and
 * types of one stage must match the in names of its partner, or the program does not link. Every
 * string begins with its #version directive, because GLSL ES takes a version only at the very
 * start of the source.
 */
#include "engine/render/gl/scene_shaders.h"

namespace engine::gl::SceneShaders {

// The instance's world matrix stretches a unit mesh, so the capsule branch works in world lengths
// and divides by height to cancel that stretch. With width 1 and height 2 the radius is 0.5: a
// vertex with a_capsule (1, 0) gets y 0.25, where the round end begins, and (1, 1) gets 0.5, the
// tip. A capsule wider than it is tall has its radius held to half the height, so the straight
// part shrinks to nothing. Vertices with a_capsule.x of 0 keep their position.
const std::string_view kModelVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_capsule;
layout(location = 2) in vec4 a_world0;
layout(location = 3) in vec4 a_world1;
layout(location = 4) in vec4 a_world2;
layout(location = 5) in vec4 a_world3;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_worldPosition;
out vec4 v_color;
void main() {
    mat4 world = mat4(a_world0, a_world1, a_world2, a_world3);
    vec3 p = a_position;
    if (a_capsule.x != 0.0) {
        // The ends stay round: their radius comes from the width, the straight middle takes the
        // rest of the height.
        float height = max(length(world[1].xyz), 1e-6);
        float radius = min(0.5 * min(length(world[0].xyz), length(world[2].xyz)), 0.5 * height);
        p.y = (a_capsule.x * (0.5 * height - radius) + a_capsule.y * radius) / height;
    }
    vec4 worldPosition = world * vec4(p, 1.0);
    v_worldPosition = worldPosition.xyz;
    v_color = a_color;
    gl_Position = u_viewProjection * worldPosition;
}
)";

// The order of the cross product matters: with x right, y up and z away from the camera it gives
// -z, towards the viewer, and swapping the operands would light faces from behind. A face pointing
// straight up takes the whole sky colour plus 0.795 of the sun, about 1.01 in each channel, so lit
// ground keeps nearly its own colour. Opaque draws force alpha to 1; the additive mode writes
// alpha 0, so that the blend keeps all of what lies beneath.
const std::string_view kModelFragment = R"(#version 300 es
precision highp float;
in vec3 v_worldPosition;
in vec4 v_color;
uniform int u_lit;
uniform int u_textured;
uniform float u_tileSize;
uniform int u_blend;
uniform sampler2D u_texture;
out vec4 fragColor;
// One warm sun from above, front (towards the usual camera, -z) and left; the sky and the ground
// fill the shadowed sides so that every face of a box reads apart from its neighbours.
const vec3 kToSun = vec3(-0.4472, 0.7951, -0.4099);
const vec3 kSunColor = vec3(0.58, 0.54, 0.46);
const vec3 kSkyColor = vec3(0.55, 0.58, 0.65);
const vec3 kGroundColor = vec3(0.3, 0.28, 0.26);
void main() {
    // The face's own normal, from how the position changes across the screen: every face is
    // flat-shaded without the mesh repeating its corners per face.
    vec3 n = normalize(cross(dFdy(v_worldPosition), dFdx(v_worldPosition)));
    vec4 color = v_color;
    if (u_textured == 1) {
        // Each face takes the plane it faces most: the ground's top reads x, z.
        vec3 a = abs(n);
        vec2 uv = a.y >= max(a.x, a.z) ? v_worldPosition.xz
                : (a.x >= a.z ? v_worldPosition.zy : v_worldPosition.xy);
        color *= texture(u_texture, uv / u_tileSize);
    }
    if (u_lit == 1) {
        vec3 fill = mix(kGroundColor, kSkyColor, n.y * 0.5 + 0.5);
        color.rgb *= fill + kSunColor * max(dot(n, kToSun), 0.0);
    }
    if (u_blend == 0) {
        fragColor = vec4(color.rgb, 1.0);
    } else {
        fragColor = vec4(color.rgb * color.a, u_blend == 2 ? 0.0 : color.a);
    }
}
)";

// The reach adds the absolute half axes, which bounds the blob however it is turned: axes (1, 0)
// and (0, 2) reach 1 in x and 2 in z. The ring's centre counts even at radius 0, so a centre far
// from the blob still stretches the square. Axes too flat to invert give v_blob a length above 1,
// where the fragment stage draws no shadow.
const std::string_view kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec3 a_center;
layout(location = 2) in vec4 a_halfAxes;
layout(location = 3) in float a_opacity;
layout(location = 4) in vec4 a_ringColor;
layout(location = 5) in vec3 a_ring;
uniform mat4 u_viewProjection;
out vec2 v_blob;
out vec2 v_fromRingCenter;
out float v_opacity;
flat out vec4 v_ringColor;
flat out float v_ringRadius;
void main() {
    // One square on the ground round both the blob and the ring, which need not share a centre.
    vec2 blobReach = abs(a_halfAxes.xy) + abs(a_halfAxes.zw);
    vec2 low = min(a_center.xz - blobReach, a_ring.xy - vec2(a_ring.z));
    vec2 high = max(a_center.xz + blobReach, a_ring.xy + vec2(a_ring.z));
    vec2 ground = mix(low, high, a_corner * 0.5 + 0.5);
    // Where the point lies in the blob's own frame: inside it within length 1.
    mat2 axes = mat2(a_halfAxes.xy, a_halfAxes.zw);
    float det = determinant(axes);
    v_blob = abs(det) > 1e-12 ? inverse(axes) * (ground - a_center.xz) : vec2(2.0);
    v_fromRingCenter = ground - a_ring.xy;
    v_opacity = a_opacity;
    v_ringColor = a_ringColor;
    v_ringRadius = a_ring.z;
    gl_Position = u_viewProjection * vec4(ground.x, a_center.y, ground.y, 1.0);
}
)";

// Shadow and ring are both premultiplied, and the ring is laid over the shadow. The shadow is at
// its full 0.5 times opacity out to 0.45 of the blob, then fades to nothing at its rim. A ring of
// radius 1 has its band from 0.78 to 1, with the fainter tint inside that. Edges are softened over
// about one pixel by fwidth; its floor keeps the two smoothstep edges apart, since equal edges are
// undefined.
const std::string_view kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 v_blob;
in vec2 v_fromRingCenter;
in float v_opacity;
flat in vec4 v_ringColor;
flat in float v_ringRadius;
out vec4 fragColor;
const vec3 kShadowColor = vec3(0.06, 0.08, 0.14);
const float kDarkest = 0.5;
// The ring's band, as a share of its radius, and how strongly its colour tints the ground inside.
const float kRingBand = 0.22;
const float kInsideTint = 0.22;
void main() {
    float shadow = kDarkest * v_opacity * (1.0 - smoothstep(0.45, 1.0, length(v_blob)));
    vec4 color = vec4(kShadowColor * shadow, shadow);
    if (v_ringColor.a > 0.0 && v_ringRadius > 0.0) {
        float d = length(v_fromRingCenter);
        float edge = max(fwidth(d), 1e-4);
        float inner = v_ringRadius * (1.0 - kRingBand);
        float inside = 1.0 - smoothstep(v_ringRadius - edge, v_ringRadius, d);
        float band = smoothstep(inner - edge, inner, d) * inside;
        float ring = v_ringColor.a * max(band, kInsideTint * inside);
        color = vec4(v_ringColor.rgb * ring, ring) + color * (1.0 - ring);
    }
    fragColor = color;
}
)";

// The corner is carried along the camera's own axes, so the quad faces the camera wherever it
// stands. Size is the full width: size 2 puts the edges 1 unit from the centre.
const std::string_view kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec3 a_position;
layout(location = 2) in float a_size;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec3 world = a_position + (u_cameraRight * a_corner.x + u_cameraUp * a_corner.y) * (0.5 * a_size);
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Scaling all four channels keeps the colour premultiplied, and a colour with alpha 0 still only
// adds light as it fades. Alpha is not multiplied in here, so the instance colour must arrive
// premultiplied.
const std::string_view kBillboardFragment = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
out vec4 fragColor;
void main() {
    // A soft round spot: full in the middle, fading to nothing at the quad's inscribed circle.
    float r = length(v_corner);
    float spot = 1.0 - smoothstep(0.2, 1.0, r);
    fragColor = v_color * spot;
}
)";

// Positions arrive in world space with the ribbon's width already built in; nothing is widened
// here.
const std::string_view kRibbonVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_across;
uniform mat4 u_viewProjection;
out vec4 v_color;
out float v_across;
void main() {
    v_color = a_color;
    v_across = a_across;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Full strength over the middle half, fading towards both edges: an across of 0.75 or -0.75 gives
// half the colour.
const std::string_view kRibbonFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in float v_across;
out vec4 fragColor;
void main() {
    fragColor = v_color * (1.0 - smoothstep(0.5, 1.0, abs(v_across)));
}
)";

// Fill, size and colour are per instance, hence flat; v_along runs from 0 to 1, left to right and
// bottom to top.
const std::string_view kBarVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_centerFill;
layout(location = 2) in vec2 a_size;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_along;
flat out float v_fill;
flat out vec2 v_size;
flat out vec4 v_color;
void main() {
    vec2 halfSize = 0.5 * a_size;
    vec3 world = a_centerFill.xyz + u_cameraRight * (a_corner.x * halfSize.x) +
                 u_cameraUp * (a_corner.y * halfSize.y);
    v_along = a_corner * 0.5 + 0.5;
    v_fill = a_centerFill.w;
    v_size = a_size;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

const std::string_view kBarFragment = R"(#version 300 es
precision mediump float;
in vec2 v_along;
flat in float v_fill;
flat in vec2 v_size;
flat in vec4 v_color;
out vec4 fragColor;
// A dark frame round a dark trough, the filled share in the bar's colour, lighter at its top.
const float kFrame = 0.025;  // world units
const vec4 kFrameColor = vec4(0.04, 0.04, 0.06, 1.0);
const vec4 kTroughColor = vec4(0.1, 0.1, 0.12, 0.8);
void main() {
    vec2 frame = kFrame / max(v_size, vec2(1e-4));
    vec4 color;
    if (any(lessThan(v_along, frame)) || any(greaterThan(v_along, 1.0 - frame))) {
        color = kFrameColor;
    } else if ((v_along.x - frame.x) / (1.0 - 2.0 * frame.x) <= v_fill) {
        color = vec4(v_color.rgb * (0.8 + 0.35 * v_along.y), v_color.a);
    } else {
        color = kTroughColor;
    }
    fragColor = vec4(color.rgb * color.a, color.a);
}
)";

}  // namespace engine::gl::SceneShaders
