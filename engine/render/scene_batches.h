// What one camera draws in a frame, gathered on the CPU into flat lists that the GL renderer
// uploads as they are: model parts by material kind and primitive shape, blob shadows (with the
// models' ground rings), particle sprites, trail ribbons and the bars over models. Filled from the
// active renderers at the Draw stage (animation poses on game time); the lists keep their
// capacity, so a warm frame allocates nothing. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/math.h"
#include "engine/render/model_part.h"
#include "engine/render/shader.h"

namespace engine {

class Camera;
class ModelRenderer;
class ParticleEffect;
class TrailEffect;
class ViewCulling;

// How a camera looks at the scene: which layers it draws, and where from (ribbons turn to face
// the eye). With `culls`, models wholly outside the camera's view are left out, and so are parts
// smaller on screen than a fraction of a pixel, which would only flicker in and out.
struct SceneView {
    uint32_t cullingMask = LayerMask::kEverything;
    Vec3 eye;
    Vec3 forward = Vec3::Forward();
    bool orthographic = false;
    double now = 0;  // game time, which trail points are aged by
    bool culls = false;
    Mat4 viewProjection;
    float pixelHeight = 0;  // of the viewport the camera draws into

    // The camera's mask and placement at the current game time, culling for a viewport
    // `pixelHeight` pixels tall.
    static SceneView Of(const Camera& camera, float pixelHeight);
};

constexpr size_t kPrimitiveShapeCount = 5;
constexpr float kCoarsePartPixels = 16;
// Where the blob shadows lie: just over the flat ground at y = 0 and the thin strips laid on it.
constexpr float kBlobShadowHeight = 0.03f;

// A unit primitive (model_part.h: centred, size 1 along each axis) placed in the world.
struct PartInstance {
    Mat4 world;
    Color color;  // the part's colour times the material's "_Color"
};

// A soft dark ellipse on the ground: centre, and its two half-axes on the ground plane (x, z);
// and a ring round the model's foot drawn over it, in one instance so that a crowd's rings cost
// no draw of their own.
struct ShadowInstance {
    Vec3 center;
    Vec2 halfAxisX;
    Vec2 halfAxisZ;
    float opacity = 1;  // fades as the model rises above the ground; 0 for a ring alone
    Color ringColor = Color::Clear();  // straight (not premultiplied); alpha 0: no ring
    Vec2 ringCenter;                   // on the ground plane (x, z): under the object's origin
    float ringRadius = 0;              // world units, to the ring's outer edge
};

// A bar facing the camera, centred on `center`: its left `fill` (0 to 1) in `color`, the rest
// dark. Size in world units (width, height).
struct BarInstance {
    Vec3 center;
    float fill = 1;
    Vec2 size;
    Color color;
};

// A bar's height for its width.
constexpr float kBarAspect = 0.2f;

// Particle sprites and ribbon vertices carry premultiplied colour: alpha 0 adds light
// (additive), any other alpha covers what is behind, so both kinds draw in one pass.
struct BillboardInstance {
    Vec3 position;
    float size = 1;  // diameter, world units
    Color color;
};

struct RibbonVertex {
    Vec3 position;
    Color color;
    float across = 0;  // -1 at one edge of the ribbon, +1 at the other
};

// Parts whose materials draw alike (blend, light, texture) share a group; a group holds one list
// per primitive shape, each of which is one instanced draw, and for the round shapes a second list
// of the parts that are only a few pixels across, drawn with coarser meshes.
struct PartGroup {
    ShaderBlend blend = ShaderBlend::Opaque;
    bool lit = true;
    // "_MainTex" of the material ("" for none), mapped on boxes by world position: tileSize world
    // units per repeat ("_TileSize", 2 when unset). Other shapes of a textured model go in the
    // untextured group, since a planar mapping suits only flat faces.
    std::string texture;
    float tileSize = 2;
    std::array<std::vector<PartInstance>, kPrimitiveShapeCount> parts;
    std::array<std::vector<PartInstance>, kPrimitiveShapeCount> coarseParts;  // never boxes

    size_t Count() const;  // of both kinds
};

class SceneBatches {
public:
    // Replaces the lists with what `view` sees now: every active ModelRenderer (posed from its
    // Animator), the blob shadow of each that casts one or has a ground ring, the bar of each
    // that shows one, every active ParticleEffect's particles and every active TrailEffect's
    // ribbon, on layers in the view's mask. A culling view lists opaque parts nearest first, so
    // that the depth test spares the pixels of those behind, and blended ones and bars farthest
    // first, so that the nearer cover them; and it puts round parts at most kCoarsePartPixels
    // across in the coarse lists.
    void Collect(const SceneView& view);

    // In the order first seen; a group left empty this frame stays (without parts) for reuse.
    const std::vector<PartGroup>& Groups() const { return groups_; }
    const std::vector<ShadowInstance>& Shadows() const { return shadows_; }
    const std::vector<BarInstance>& Bars() const { return bars_; }
    const std::vector<BillboardInstance>& Billboards() const { return billboards_; }
    // Triangles, three vertices each.
    const std::vector<RibbonVertex>& Ribbons() const { return ribbons_; }
    int RibbonCount() const { return ribbonCount_; }  // trails with something to draw
    int ModelCount() const { return modelCount_; }    // models with at least one part

private:
    // The index of the group drawing alike, added when there is none yet.
    size_t groupFor(ShaderBlend blend, bool lit, const std::string& texture, float tileSize);
    void addModel(const ModelRenderer& model, const ViewCulling& culling);
    // The model's blob and ring, from its bounds (centre and half extents in the world, half
    // extents in the model's own axes), unless they lie out of view.
    void addShadow(const ModelRenderer& model, const Mat4& world, Vec3 worldCenter, Vec3 worldHalf,
                   Vec3 modelHalf, const ViewCulling& culling);
    void addBar(const ModelRenderer& model, const Mat4& world, const ViewCulling& culling);
    void addParticles(const ParticleEffect& effect);
    void addRibbon(const TrailEffect& trail, const SceneView& view);

    std::vector<PartGroup> groups_;
    std::vector<ShadowInstance> shadows_;
    std::vector<BarInstance> bars_;
    std::vector<BillboardInstance> billboards_;
    std::vector<RibbonVertex> ribbons_;
    int ribbonCount_ = 0;
    int modelCount_ = 0;
    // Scratch kept between frames.
    struct ModelAtDepth {
        float depth = 0;
        const ModelRenderer* model = nullptr;
    };
    std::vector<ModelAtDepth> models_;
    std::vector<Mat4> pose_;
    std::vector<Vec3> sides_;
    std::string texture_;
};

}  // namespace engine
