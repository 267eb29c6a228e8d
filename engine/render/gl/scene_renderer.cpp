/*
 * Draws the 3D scene for every enabled camera with OpenGL ES 3.0, as instanced batches of parts,
 * ground shadows, particles, trails and bars. Create compiles the programs, puts the meshes into
 * shared static buffers and then describes them in vertex arrays, which need those buffers to
 * exist. Draw runs once per frame: for each camera it picks a target, clears the camera's box and
 * has State collect batches, stream them to the GPU and draw them pass by pass. Passes depend on
 * the GL state set by the ones before, and restoreDefaults clears that state away at the end.
 * WarmUpNext makes tiny sample draws, one per call, through the same programs and vertex arrays.
 */
#include "engine/render/gl/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/primitive_mesh.h"
#include "engine/render/gl/scene_shaders.h"
#include "engine/render/gl/sprite_textures.h"
#include "engine/render/gl/stream_buffer.h"
#include "engine/render/gl/target_surfaces.h"
#include "engine/render/scene_batches.h"

namespace engine::gl {
namespace {

// The vertex layouts below read these structs as they are.
static_assert(sizeof(MeshVertex) == 20);
// Four matrix columns of 16 bytes and a 16-byte colour: 64 + 16 = 80. Padding or a new field would
// break the offsets worked out in drawPartRange.
static_assert(sizeof(PartInstance) == 80);
// Attributes 1 to 5 of the shadow vertex array read 3 + 4 + 1 + 4 + 3 floats, 15 in all, which is
// these 60 bytes.
static_assert(sizeof(ShadowInstance) == 60);
// Attribute 5 reads three floats starting at ringCenter, so the radius has to follow the two
// centre coordinates directly.
static_assert(offsetof(ShadowInstance, ringRadius) ==
              offsetof(ShadowInstance, ringCenter) + 2 * sizeof(float));
// Position, size and colour: 3 + 1 + 4 floats.
static_assert(sizeof(BillboardInstance) == 32);
static_assert(sizeof(RibbonVertex) == 32);
static_assert(sizeof(BarInstance) == 40);
// Attribute 1 of the bars reads four floats starting at center, the fourth being fill.
static_assert(offsetof(BarInstance, fill) == offsetof(BarInstance, center) + 3 * sizeof(float));

// The instance attributes of the model program (scene_shaders.h): four matrix columns, then the
// colour.
constexpr GLuint kPartWorldLocation = 2;
// Follows directly on the matrix columns at 2 to 5; the loop in buildVertexArrays runs from the
// first column to this location and relies on there being no gap.
constexpr GLuint kPartColorLocation = 6;

// With a buffer bound, GL reads the pointer arguments of attribute and indexed draw calls as byte
// offsets into that buffer, so the number is passed in a pointer's clothing.
const void* byteOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

// Records the attribute in the vertex array bound now, reading from the buffer bound to
// GL_ARRAY_BUFFER now; both must be bound before the call. A divisor of 0 steps the attribute per
// vertex, 1 per instance.
void floatAttribute(GLuint location, GLint components, GLsizei stride, size_t offset,
                    GLuint divisor) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, byteOffset(offset));
    glVertexAttribDivisor(location, divisor);
}

// The number goes to the model program's u_blend uniform, so the shader has to use the same
// numbering. A value outside the enum counts as opaque.
int blendCode(ShaderBlend blend) {
    switch (blend) {
        case ShaderBlend::Opaque:
            return 0;
        case ShaderBlend::AlphaBlend:
            return 1;
        case ShaderBlend::Additive:
            return 2;
    }
    return 0;
}

// In GL window coordinates, ready for glViewport and glScissor: x and y are the lower left corner.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The camera's viewport fractions over a surface of `width` x `height` pixels, kept inside it.
PixelBox pixelBox(const ViewportRect& rect, int width, int height) {
    // Rounds an edge to the nearest pixel and holds it inside the surface: 1.2 of 100 pixels gives
    // 120, clamped to 100.
    auto at = [](float fraction, int size) {
        return std::clamp(static_cast<int>(std::lround(fraction * static_cast<float>(size))), 0,
                          size);
    };
    // Both edges are rounded and the width taken from them, so that neighbouring viewports meet
    // without a gap or overlap. On 101 pixels, a left half ends at 50.5, rounded to 51, and the
    // right half starts at 51: widths 51 and 50. Rounding the widths themselves would give 51
    // twice, one pixel too many.
    int x0 = at(rect.x, width), x1 = at(rect.x + rect.width, width);
    int y0 = at(rect.y, height), y1 = at(rect.y + rect.height, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// How a run of parts is drawn: a part group's material kind, its texture made.
struct PartStyle {
    bool lit = true;
    // 0 means untextured; drawPartRange turns that into u_textured.
    GLuint texture = 0;
    float tileSize = 2;
    ShaderBlend blend = ShaderBlend::Opaque;
};

// The meshes in the mesh buffer: every shape close up, then every shape coarse.
constexpr size_t kMeshCount = kPrimitiveShapeCount * kMeshDetailCount;

// The inverse of the split in buildMeshes, and the two must change together. If there were six
// shapes, shape 2 coarse would be 1 * 6 + 2 = 8, and there 8 % 6 = 2 and 8 / 6 = 1.
size_t meshIndex(size_t shape, MeshDetail detail) {
    return static_cast<size_t>(detail) * kPrimitiveShapeCount + shape;
}

// An instanced draw of one mesh's parts from one group, at `first` in the instance buffer.
struct PartDraw {
    // An index into batches.Groups(), so it holds until the batches are collected again for the
    // next camera.
    size_t group = 0;
    size_t mesh = 0;
    // Counted in instances, not bytes.
    size_t first = 0;
    GLsizei count = 0;
};

}  // namespace

// Owns the GL objects and the per-camera working data. It needs a current GL context from the
// first build call through to its destruction.
struct SceneRenderer::State {
    // GL silently ignores a uniform set at location -1, so a name the linker dropped does no harm.
    struct ModelUniforms {
        GLint viewProjection = -1, lit = -1, textured = -1, tileSize = -1, blend = -1, texture = -1;
    };

    GLuint modelProgram = 0, shadowProgram = 0, billboardProgram = 0, ribbonProgram = 0,
           barProgram = 0;
    ModelUniforms model;
    GLint shadowViewProjection = -1, billboardViewProjection = -1, billboardRight = -1,
          billboardUp = -1, ribbonViewProjection = -1, barViewProjection = -1, barRight = -1,
          barUp = -1;

    GLuint meshBuffer = 0, indexBuffer = 0, quadBuffer = 0;
    // Where each mesh's indices start in indexBuffer (bytes) and how many it has.
    std::array<size_t, kMeshCount> meshFirst{};
    std::array<GLsizei, kMeshCount> meshCount{};
    GLuint modelVao = 0, shadowVao = 0, billboardVao = 0, ribbonVao = 0, barVao = 0;
    // The vertex arrays remember these buffers by name from buildVertexArrays on, so uploads have
    // to keep going into the same buffer objects.
    StreamBuffer parts, shadows, billboards, ribbons, bars;

    SpriteTextures textures;
    TargetSurfaces targets;
    SceneBatches batches;
    // Refilled by uploadParts for each camera and then walked twice by drawParts, once for opaque
    // and once for blended groups.
    std::vector<PartDraw> draws;
    // The step WarmUpNext will try next. It stops growing once warmUp returns false, so later
    // calls return false as well.
    size_t warmUpStep = 0;

    // Also cleans up after a Create that failed halfway: names still 0 are ignored by the delete
    // calls.
    ~State() {
        for (GLuint program :
             {modelProgram, shadowProgram, billboardProgram, ribbonProgram, barProgram}) {
            glDeleteProgram(program);
        }
        for (GLuint vao : {modelVao, shadowVao, billboardVao, ribbonVao, barVao}) {
            glDeleteVertexArrays(1, &vao);
        }
        for (GLuint buffer : {meshBuffer, indexBuffer, quadBuffer}) {
            glDeleteBuffers(1, &buffer);
        }
    }

    bool buildPrograms();
    void buildMeshes();
    void buildVertexArrays();

    void useOpaqueState();
    // Over the opaque parts, without writing depth.
    void useBlendedState(bool cullsBackFaces);
    // Blended over the whole scene, without the depth test.
    void useBarState();
    // Makes the warm-up draw `step` (the kinds of draw a frame makes, the first screens' first);
    // false past the last.
    bool warmUp(size_t step);
    void restoreDefaults();

    void drawCamera(const Camera& camera, int viewportHeight, RenderStats& stats);
    void uploadParts();
    void drawParts(bool blended, const Mat4& viewProjection, RenderStats& stats);
    // `count` parts from `first` in the part buffer, with the model program and its vertex array
    // in use.
    void drawPartRange(const PartStyle& style, size_t mesh, size_t first, GLsizei count,
                       RenderStats& stats);
    void drawShadows(const Mat4& viewProjection, RenderStats& stats);
    void drawBillboards(const Mat4& view, const Mat4& viewProjection, RenderStats& stats);
    void drawRibbons(const Mat4& viewProjection, RenderStats& stats);
    void drawBars(const Mat4& view, const Mat4& viewProjection, RenderStats& stats);
};

// Returns false if any one program is missing; those that did build stay in their fields for the
// destructor to delete.
bool SceneRenderer::State::buildPrograms() {
    using namespace SceneShaders;
    const ProgramSource sources[] = {{"scene models", kModelVertex, kModelFragment},
                                     {"scene blob shadows", kShadowVertex, kShadowFragment},
                                     {"scene particles", kBillboardVertex, kBillboardFragment},
                                     {"scene trails", kRibbonVertex, kRibbonFragment},
                                     {"scene bars", kBarVertex, kBarFragment}};
    const std::vector<GLuint> built = BuildPrograms(sources);
    // The results are read by position, so this order has to match the order of sources.
    modelProgram = built[0];
    shadowProgram = built[1];
    billboardProgram = built[2];
    ribbonProgram = built[3];
    barProgram = built[4];
    if (modelProgram == 0 || shadowProgram == 0 || billboardProgram == 0 || ribbonProgram == 0 ||
        barProgram == 0) {
        return false;
    }
    model.viewProjection = glGetUniformLocation(modelProgram, "u_viewProjection");
    model.lit = glGetUniformLocation(modelProgram, "u_lit");
    model.textured = glGetUniformLocation(modelProgram, "u_textured");
    model.tileSize = glGetUniformLocation(modelProgram, "u_tileSize");
    model.blend = glGetUniformLocation(modelProgram, "u_blend");
    model.texture = glGetUniformLocation(modelProgram, "u_texture");
    shadowViewProjection = glGetUniformLocation(shadowProgram, "u_viewProjection");
    billboardViewProjection = glGetUniformLocation(billboardProgram, "u_viewProjection");
    billboardRight = glGetUniformLocation(billboardProgram, "u_cameraRight");
    billboardUp = glGetUniformLocation(billboardProgram, "u_cameraUp");
    ribbonViewProjection = glGetUniformLocation(ribbonProgram, "u_viewProjection");
    barViewProjection = glGetUniformLocation(barProgram, "u_viewProjection");
    barRight = glGetUniformLocation(barProgram, "u_cameraRight");
    barUp = glGetUniformLocation(barProgram, "u_cameraUp");
    // glUniform1i writes to the program in use. The sampler's unit is kept by the program, so
    // setting it once is enough: drawPartRange always binds the texture to unit 0.
    glUseProgram(modelProgram);
    glUniform1i(model.texture, 0);
    glUseProgram(0);
    return true;
}

// Fills the static buffers, and meshFirst and meshCount with the range each mesh takes up. Must
// run before buildVertexArrays, which attaches these buffers.
void SceneRenderer::State::buildMeshes() {
    // Every mesh in one buffer; a draw picks its mesh by its range of indices, which count
    // from the start of the whole buffer (OpenGL ES 3.0 has no base vertex).
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    for (size_t i = 0; i < kMeshCount; ++i) {
        UnitMesh mesh = BuildUnitMesh(static_cast<PrimitiveShape>(i % kPrimitiveShapeCount),
                                      static_cast<MeshDetail>(i / kPrimitiveShapeCount));
        // The vertices already stored, added to each index of this mesh. If the first mesh had 24
        // vertices, index 5 of the second would be stored as 29. Indices are 16 bits wide, so the
        // vertices of all meshes together have to stay within 65536.
        const auto base = static_cast<uint16_t>(vertices.size());
        // In bytes, as glDrawElementsInstanced wants it: after 36 indices, the next mesh starts at
        // 72.
        meshFirst[i] = indices.size() * sizeof(uint16_t);
        meshCount[i] = static_cast<GLsizei>(mesh.indices.size());
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        for (uint16_t index : mesh.indices) {
            indices.push_back(static_cast<uint16_t>(base + index));
        }
    }
    glGenBuffers(1, &meshBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, meshBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // Index data only ever binds as indices (WebGL refuses a buffer that changes its kind).
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // Corners in triangle strip order: lower left, lower right, upper left, upper right. Shadows,
    // particles and bars all draw these four vertices once per instance.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
}

// Makes one vertex array per program, so that a pass has just one object to bind. Attribute
// locations here must agree with those in the vertex shaders.
void SceneRenderer::State::buildVertexArrays() {
    glGenVertexArrays(1, &modelVao);
    glBindVertexArray(modelVao);
    glBindBuffer(GL_ARRAY_BUFFER, meshBuffer);
    floatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), 0);
    floatAttribute(1, 2, sizeof(MeshVertex), offsetof(MeshVertex, capsule), 0);
    // The index buffer binding is part of the vertex array, unlike the GL_ARRAY_BUFFER one, so
    // drawPartRange gets it back just by having modelVao bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // The instance attributes (2-6) point into the part buffer at each draw's first instance:
    // OpenGL ES 3.0 has no base instance.
    glBindBuffer(GL_ARRAY_BUFFER, parts.Id());
    // The offset 0 is a placeholder. What lasts from this loop is that the attributes are enabled
    // and step per instance; drawPartRange sets the real offsets before every draw.
    for (GLuint location = kPartWorldLocation; location <= kPartColorLocation; ++location) {
        floatAttribute(location, 4, sizeof(PartInstance), 0, 1);
    }

    glGenVertexArrays(1, &shadowVao);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    floatAttribute(0, 2, 2 * sizeof(float), 0, 0);
    glBindBuffer(GL_ARRAY_BUFFER, shadows.Id());
    floatAttribute(1, 3, sizeof(ShadowInstance), offsetof(ShadowInstance, center), 1);
    // Four floats, taking in both half axes: the second pair lies right behind halfAxisX.
    floatAttribute(2, 4, sizeof(ShadowInstance), offsetof(ShadowInstance, halfAxisX), 1);
    floatAttribute(3, 1, sizeof(ShadowInstance), offsetof(ShadowInstance, opacity), 1);
    floatAttribute(4, 4, sizeof(ShadowInstance), offsetof(ShadowInstance, ringColor), 1);
    floatAttribute(5, 3, sizeof(ShadowInstance), offsetof(ShadowInstance, ringCenter), 1);

    glGenVertexArrays(1, &billboardVao);
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    floatAttribute(0, 2, 2 * sizeof(float), 0, 0);
    glBindBuffer(GL_ARRAY_BUFFER, billboards.Id());
    floatAttribute(1, 3, sizeof(BillboardInstance), offsetof(BillboardInstance, position), 1);
    floatAttribute(2, 1, sizeof(BillboardInstance), offsetof(BillboardInstance, size), 1);
    floatAttribute(3, 4, sizeof(BillboardInstance), offsetof(BillboardInstance, color), 1);

    glGenVertexArrays(1, &ribbonVao);
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbons.Id());
    // Divisor 0 throughout: trails are plain triangles with their own vertices, not instances of
    // the quad.
    floatAttribute(0, 3, sizeof(RibbonVertex), offsetof(RibbonVertex, position), 0);
    floatAttribute(1, 4, sizeof(RibbonVertex), offsetof(RibbonVertex, color), 0);
    floatAttribute(2, 1, sizeof(RibbonVertex), offsetof(RibbonVertex, across), 0);

    glGenVertexArrays(1, &barVao);
    glBindVertexArray(barVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    floatAttribute(0, 2, 2 * sizeof(float), 0, 0);
    glBindBuffer(GL_ARRAY_BUFFER, bars.Id());
    floatAttribute(1, 4, sizeof(BarInstance), offsetof(BarInstance, center), 1);
    floatAttribute(2, 2, sizeof(BarInstance), offsetof(BarInstance, size), 1);
    floatAttribute(3, 4, sizeof(BarInstance), offsetof(BarInstance, color), 1);

    // Unbound so that a later index buffer binding does not end up in barVao.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Sets everything it needs instead of trusting what it finds, since the camera before ended in
// useBarState with the depth test off, blending on and depth writes off.
void SceneRenderer::State::useOpaqueState() {
    // Opaque parts write depth; everything after blends over them without writing it, in the
    // order blob shadows (on the ground), blended parts, particles, trails; and last the bars,
    // over everything, so that no model hides the state of another.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Matches the clockwise winding of the unit meshes; with GL's default, the outsides would be
    // culled and the insides drawn.
    glFrontFace(GL_CW);
}

// Leaves the depth test as it is; in drawCamera it is still on from useOpaqueState, so opaque
// parts hide what lies behind them.
void SceneRenderer::State::useBlendedState(bool cullsBackFaces) {
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Source colours count as already multiplied by alpha, which lets one state serve both kinds
    // of blending. Over 0.25, a source of 0.5 with alpha 0.5 gives 0.5 + 0.25 * 0.5 = 0.625; with
    // alpha 0 it simply adds, giving 0.75. So drawPartRange switches between blends with a uniform
    // alone.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (cullsBackFaces) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void SceneRenderer::State::useBarState() {
    useBlendedState(false);
    glDisable(GL_DEPTH_TEST);
}

// Draws one camera's view into the framebuffer and viewport that Draw has bound. Errors are
// checked after each pass so that the label names the pass they came from.
void SceneRenderer::State::drawCamera(const Camera& camera, int viewportHeight,
                                      RenderStats& stats) {
    // Replaces the batches of the previous camera; everything below reads from this collection, so
    // it must come first.
    batches.Collect(SceneView::Of(camera, static_cast<float>(viewportHeight)));
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProjection = camera.ProjectionMatrix() * view;
    // Uploads opaque and blended parts together, once, for both drawParts calls.
    uploadParts();

    useOpaqueState();
    drawParts(false, viewProjection, stats);
    stats.glErrors += CheckFrameErrors("scene: opaque models");

    useBlendedState(false);
    drawShadows(viewProjection, stats);
    stats.glErrors += CheckFrameErrors("scene: blob shadows");

    // Culling keeps the far side of a see-through part from blending in behind its near side.
    useBlendedState(true);
    drawParts(true, viewProjection, stats);
    stats.glErrors += CheckFrameErrors("scene: blended models");

    useBlendedState(false);
    drawBillboards(view, viewProjection, stats);
    stats.glErrors += CheckFrameErrors("scene: particles");
    drawRibbons(viewProjection, stats);
    stats.glErrors += CheckFrameErrors("scene: trails");

    useBarState();
    drawBars(view, viewProjection, stats);
    stats.glErrors += CheckFrameErrors("scene: bars");
}

// Goes through the state changes, programs and vertex arrays of the real passes with a single
// instance or triangle, so that whatever the driver prepares on first use is done early. A new
// kind of draw in drawCamera needs a step here too, with the numbers kept consecutive, as
// WarmUpNext stops at the first false.
bool SceneRenderer::State::warmUp(size_t step) {
    // A part far smaller than a pixel in the middle of the view; the frame's clear follows.
    Mat4 tiny = Mat4::Identity();
    // With an identity view-projection, clip space spans 2 units across the view, so a unit mesh
    // scaled to 1e-4 covers 1/20000 of it: 0.05 pixels in a view 1000 wide.
    tiny.m[0][0] = tiny.m[1][1] = tiny.m[2][2] = 1e-4f;
    const PartInstance part{tiny, Color::White()};
    const Mat4 identity = Mat4::Identity();
    // Takes the counts of drawPartRange, so that warm-up draws do not show up in any frame's
    // figures.
    RenderStats ignored;
    auto drawOnePart = [&](GLuint texture, ShaderBlend blend) {
        parts.Upload(&part, sizeof(part));
        glUseProgram(modelProgram);
        glUniformMatrix4fv(model.viewProjection, 1, GL_FALSE, &identity.m[0][0]);
        glBindVertexArray(modelVao);
        drawPartRange({true, texture, 2, blend}, meshIndex(0, MeshDetail::Close), 0, 1, ignored);
    };
    switch (step) {
        case 0:
            useOpaqueState();
            drawOnePart(0, ShaderBlend::Opaque);
            return true;
        case 1:
            useOpaqueState();
            // The same opaque draw again, but with a texture bound and u_textured set, which makes
            // it a separate kind of draw.
            drawOnePart(textures.Sample(), ShaderBlend::Opaque);
            return true;
        case 2: {
            useBlendedState(false);
            const ShadowInstance shadow{{0, 0, 0},      {1e-4f, 0}, {0, 1e-4f}, 1,
                                        Color::White(), {0, 0},     1e-4f};
            shadows.Upload(&shadow, sizeof(shadow));
            glUseProgram(shadowProgram);
            glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, &identity.m[0][0]);
            glBindVertexArray(shadowVao);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
            return true;
        }
        case 3:
            useBlendedState(true);
            drawOnePart(0, ShaderBlend::AlphaBlend);
            return true;
        case 4: {
            useBlendedState(false);
            const BillboardInstance spot{{0, 0, 0}, 1e-4f, Color::White()};
            billboards.Upload(&spot, sizeof(spot));
            glUseProgram(billboardProgram);
            glUniformMatrix4fv(billboardViewProjection, 1, GL_FALSE, &identity.m[0][0]);
            glBindVertexArray(billboardVao);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
            return true;
        }
        case 5: {
            useBlendedState(false);
            const RibbonVertex corners[3] = {{{0, 0, 0}, Color::White(), -1},
                                             {{1e-4f, 0, 0}, Color::White(), 1},
                                             {{0, 1e-4f, 0}, Color::White(), 1}};
            ribbons.Upload(corners, sizeof(corners));
            glUseProgram(ribbonProgram);
            glUniformMatrix4fv(ribbonViewProjection, 1, GL_FALSE, &identity.m[0][0]);
            glBindVertexArray(ribbonVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            return true;
        }
        case 6: {
            useBarState();
            const BarInstance bar{{0, 0, 0}, 0.5f, {1e-4f, 1e-4f}, Color::White()};
            bars.Upload(&bar, sizeof(bar));
            glUseProgram(barProgram);
            glUniformMatrix4fv(barViewProjection, 1, GL_FALSE, &identity.m[0][0]);
            glBindVertexArray(barVao);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
            return true;
        }
        default:
            return false;
    }
}

// Lays the parts of all groups end to end in one buffer and notes a PartDraw for every list that
// is not empty. With 3 close and 2 coarse parts of one shape, the draws start at instances 0 and
// 3, the second at byte 3 * 80 = 240, and the next list at 5.
void SceneRenderer::State::uploadParts() {
    draws.clear();
    size_t total = 0;
    for (const PartGroup& group : batches.Groups()) {
        // Sizes the buffer, so Count has to cover the close and the coarse lists that are written
        // below.
        total += group.Count();
    }
    // draws is already empty here, so both drawParts calls go on to draw nothing.
    if (total == 0) {
        return;
    }
    parts.Begin(total * sizeof(PartInstance));
    size_t first = 0;
    const std::vector<PartGroup>& groups = batches.Groups();
    auto add = [&](size_t group, size_t mesh, const std::vector<PartInstance>& list) {
        if (list.empty()) {
            return;
        }
        parts.Write(first * sizeof(PartInstance), list.data(), list.size() * sizeof(PartInstance));
        draws.push_back({group, mesh, first, static_cast<GLsizei>(list.size())});
        first += list.size();
    };
    // Groups keep the order in which the batches hold them, which for blended parts is also the
    // order they are laid over each other.
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t shape = 0; shape < kPrimitiveShapeCount; ++shape) {
            add(g, meshIndex(shape, MeshDetail::Close), groups[g].parts[shape]);
            add(g, meshIndex(shape, MeshDetail::Coarse), groups[g].coarseParts[shape]);
        }
    }
}

// Draws the half of draws that fits the pass. Program, matrix and vertex array are set once here
// and stay for all the drawPartRange calls.
void SceneRenderer::State::drawParts(bool blended, const Mat4& viewProjection, RenderStats& stats) {
    glUseProgram(modelProgram);
    glUniformMatrix4fv(model.viewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
    glBindVertexArray(modelVao);
    for (const PartDraw& draw : draws) {
        const PartGroup& group = batches.Groups()[draw.group];
        // Skips groups of the other pass: an additive group in the opaque pass compares true with
        // false and is left for later.
        if ((group.blend != ShaderBlend::Opaque) != blended) {
            continue;
        }
        const GLuint texture = group.texture.empty() ? 0 : textures.Get(group.texture);
        drawPartRange({group.lit, texture, group.tileSize, group.blend}, draw.mesh, draw.first,
                      draw.count, stats);
    }
}

// Uniforms keep their values from draw to draw, so all four style uniforms are set every time
// rather than just those that differ.
void SceneRenderer::State::drawPartRange(const PartStyle& style, size_t mesh, size_t first,
                                         GLsizei count, RenderStats& stats) {
    glUniform1i(model.lit, style.lit ? 1 : 0);
    glUniform1i(model.textured, style.texture != 0 ? 1 : 0);
    glUniform1f(model.tileSize, style.tileSize);
    glUniform1i(model.blend, blendCode(style.blend));
    // Untextured parts unbind what an earlier draw (or the UI) left bound: a software renderer
    // builds its code for the texture in place even when the shader does not read it, so a
    // leftover texture would make yet another kind of draw to build code for.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, style.texture);
    // glVertexAttribPointer takes its buffer from this binding, which the vertex array does not
    // restore.
    glBindBuffer(GL_ARRAY_BUFFER, parts.Id());
    // Moving the attribute pointers makes instance 0 of the draw read part `first`. For first = 3,
    // base is 240, and the matrix columns start at 240, 256, 272 and 288, the colour at 304.
    const size_t base = first * sizeof(PartInstance);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(
            kPartWorldLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(PartInstance),
            byteOffset(base + offsetof(PartInstance, world) + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(kPartColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(PartInstance),
                          byteOffset(base + offsetof(PartInstance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, meshCount[mesh], GL_UNSIGNED_SHORT,
                            byteOffset(meshFirst[mesh]), count);
    ++stats.drawCalls;
    stats.instances += count;
}

// One instanced draw for all shadows. The attribute offsets were fixed in buildVertexArrays, which
// works because Upload puts the list at the start of the buffer.
void SceneRenderer::State::drawShadows(const Mat4& viewProjection, RenderStats& stats) {
    const std::vector<ShadowInstance>& list = batches.Shadows();
    if (list.empty()) {
        return;
    }
    shadows.Upload(list.data(), list.size() * sizeof(ShadowInstance));
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
    glBindVertexArray(shadowVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(list.size());
}

void SceneRenderer::State::drawBillboards(const Mat4& view, const Mat4& viewProjection,
                                          RenderStats& stats) {
    const std::vector<BillboardInstance>& list = batches.Billboards();
    if (list.empty()) {
        return;
    }
    billboards.Upload(list.data(), list.size() * sizeof(BillboardInstance));
    // The view's first two rows are the camera's right and up in world space.
    const float right[3] = {view.m[0][0], view.m[1][0], view.m[2][0]};
    // Mat4 is indexed column first, so a row is gathered across three columns. That is also why
    // matrices go to GL untransposed.
    const float up[3] = {view.m[0][1], view.m[1][1], view.m[2][1]};
    glUseProgram(billboardProgram);
    glUniformMatrix4fv(billboardViewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
    glUniform3fv(billboardRight, 1, right);
    glUniform3fv(billboardUp, 1, up);
    glBindVertexArray(billboardVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(list.size());
}

// The list is already cut into triangles, three vertices each, with all trails together in one
// draw.
void SceneRenderer::State::drawRibbons(const Mat4& viewProjection, RenderStats& stats) {
    const std::vector<RibbonVertex>& list = batches.Ribbons();
    if (list.empty()) {
        return;
    }
    ribbons.Upload(list.data(), list.size() * sizeof(RibbonVertex));
    glUseProgram(ribbonProgram);
    glUniformMatrix4fv(ribbonViewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
    glBindVertexArray(ribbonVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    // Counts trails, not vertices, to stay comparable with the other passes.
    stats.instances += batches.RibbonCount();
}

// Works like drawBillboards, but runs without the depth test, so where bars overlap the later one
// in the list covers the earlier.
void SceneRenderer::State::drawBars(const Mat4& view, const Mat4& viewProjection,
                                    RenderStats& stats) {
    const std::vector<BarInstance>& list = batches.Bars();
    if (list.empty()) {
        return;
    }
    bars.Upload(list.data(), list.size() * sizeof(BarInstance));
    // The view's first two rows are the camera's right and up in world space.
    const float right[3] = {view.m[0][0], view.m[1][0], view.m[2][0]};
    const float up[3] = {view.m[0][1], view.m[1][1], view.m[2][1]};
    glUseProgram(barProgram);
    glUniformMatrix4fv(barViewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
    glUniform3fv(barRight, 1, right);
    glUniform3fv(barUp, 1, up);
    glBindVertexArray(barVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(list.size());
}

// Makes one warm-up draw into whatever framebuffer is bound and returns false once there are none
// left, so a caller can spread the steps over several frames.
bool SceneRenderer::WarmUpNext() {
    State& s = *state_;
    const bool drew = s.warmUp(s.warmUpStep);
    if (drew) {
        ++s.warmUpStep;
        s.restoreDefaults();
        // Reports errors under their own label; the count is dropped, as no frame's stats are
        // being filled.
        CheckFrameErrors("scene: warming up");
    }
    return drew;
}

// Returns null if a program or buffer could not be made; the State going out of scope then deletes
// what was created.
std::unique_ptr<SceneRenderer> SceneRenderer::Create() {
    auto state = std::make_unique<State>();
    if (!state->buildPrograms()) {
        Log::Error("render: the scene renderer has no programs");
        return nullptr;
    }
    state->buildMeshes();
    state->buildVertexArrays();
    if (CheckErrors("scene: start") > 0) {
        Log::Error("render: the scene renderer could not make its buffers");
        return nullptr;
    }
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(state)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here because destroying the unique_ptr needs the full State, which is known just in this
// file.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(int framebufferWidth, int framebufferHeight, RenderStats& stats) {
    State& s = *state_;
    GLint screen = 0;
    // The screen is whatever framebuffer the caller had bound, which need not be 0. It is
    // remembered for cameras without a target texture and bound again at the end.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    s.targets.DropUnused();
    // Cameras draw in the order of this list, so on a shared target a later one goes over an
    // earlier one.
    for (const Camera* camera : Camera::AllEnabled()) {
        GLuint framebuffer = static_cast<GLuint>(screen);
        int width = framebufferWidth, height = framebufferHeight;
        if (camera->targetTexture) {
            framebuffer = s.targets.FramebufferFor(camera->targetTexture);
            // Skips the camera: binding 0 would send its picture to the default framebuffer
            // instead of its texture.
            if (framebuffer == 0) {
                continue;
            }
            width = camera->targetTexture->Desc().width;
            height = camera->targetTexture->Desc().height;
        }
        const PixelBox box = pixelBox(camera->rect, width, height);
        // A viewport entirely outside the surface, or thinner than rounding can keep, leaves
        // nothing to draw.
        if (box.width <= 0 || box.height <= 0) {
            continue;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(box.x, box.y, box.width, box.height);
        // The clear keeps to the camera's viewport, as its drawing does.
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, box.width, box.height);
        // glClear obeys the depth mask, and the previous camera's blended passes left it off;
        // without this line, the depth buffer would keep that camera's depths.
        glDepthMask(GL_TRUE);
        // Under any other clear flag both buffers stay as they are, and the camera draws on top of
        // them.
        if (camera->clearFlags == CameraClear::SolidColor) {
            const Color c = camera->backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera->clearFlags == CameraClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        // Takes the height of the box, not of the surface, so a camera with half the screen is
        // collected for the pixels it really has.
        s.drawCamera(*camera, box.height, stats);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    s.restoreDefaults();
    stats.glErrors += CheckFrameErrors("scene: end of frame");
}

// Runs after each frame and after each warm-up step. Unbinding the vertex array also keeps
// attribute calls made elsewhere from changing the ones set up here.
void SceneRenderer::State::restoreDefaults() {
    // Leave GL as the UI renderer expects to find it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

}  // namespace engine::gl
