// The GLSL ES 3.00 sources of the scene renderer's programs: model parts (instanced, lit or not,
// optionally textured by world position), blob shadows with ground rings, particle sprites, trail
// ribbons and bars over models. Blended
// passes write premultiplied colour (alpha 0 adds light), drawn with ONE, ONE_MINUS_SRC_ALPHA.
// Attribute locations are fixed by layout qualifiers and listed with each source; no clock.
#pragma once

#include <string_view>

namespace engine::gl::SceneShaders {

// 0 position, 1 capsule (primitive_mesh.h); 2-5 world matrix columns, 6 colour (one per
// instance). Uniforms: u_viewProjection, u_lit, u_textured, u_texture, u_tileSize,
// u_blend (0 opaque, 1 alpha blended, 2 additive).
extern const std::string_view kModelVertex;
extern const std::string_view kModelFragment;

// 0 corner (-1..1 square); per instance 1 centre, 2 half axes (x axis xz, z axis xz),
// 3 opacity, 4 ring colour, 5 ring centre (xz) and radius. Uniform u_viewProjection.
extern const std::string_view kShadowVertex;
extern const std::string_view kShadowFragment;

// 0 corner (-1..1 square); per instance 1 position, 2 size, 3 colour. Uniforms u_viewProjection,
// u_cameraRight, u_cameraUp.
extern const std::string_view kBillboardVertex;
extern const std::string_view kBillboardFragment;

// 0 position, 1 colour, 2 across. Uniform u_viewProjection.
extern const std::string_view kRibbonVertex;
extern const std::string_view kRibbonFragment;

// 0 corner (-1..1 square); per instance 1 centre and fill, 2 size, 3 colour. Uniforms
// u_viewProjection, u_cameraRight, u_cameraUp.
extern const std::string_view kBarVertex;
extern const std::string_view kBarFragment;

}  // namespace engine::gl::SceneShaders
