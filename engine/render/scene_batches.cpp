/*
 * Turns the active renderers into flat lists for one view: model parts grouped by blend, lighting
 * and texture, plus blob shadows, bars, particle billboards and trail ribbons. Collect empties the
 * lists, orders the models by depth, then lets the add methods append to them. Models are culled
 * against the view, while particles and trails are filtered by layer only. The pose, side and
 * texture buffers are members that each model or trail overwrites, so their contents hold only
 * within one add call.
 */
#include "engine/render/scene_batches.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/model_pose.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/rendering.h"
#include "engine/render/trail_effect.h"
#include "engine/render/view_culling.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

constexpr float kDefaultTileSize = 2;
// A model reaching this far below y = 0 is the ground itself (or sunk into it): no blob under it.
constexpr float kGroundDepthTolerance = 0.05f;
// The blob is a little wider than the model's footprint, so that its soft edge shows around it.
constexpr float kShadowSpread = 1.35f;
// Height above the ground at which a model's blob has faded out.
constexpr float kShadowFadeHeight = 4;

// A layer outside 0 to 31 is seen by no view, and the range test comes first because a shift by 32
// or more is undefined. Layer 3 is seen with mask 8, as 8 >> 3 leaves bit 0 set.
bool seenBy(const Object& object, uint32_t mask) {
    int layer = object.Layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Premultiplied, with alpha 0 when the colour adds light instead of covering.
Color premultiplied(Color c, float alpha, bool additive) {
    // Red 1 at alpha 0.5 becomes red 0.5 with alpha 0.5 when covering, or with alpha 0 when
    // additive.
    return {c.r * alpha, c.g * alpha, c.b * alpha, additive ? 0.0f : alpha};
}

// Without an animator or a current state the pose input keeps its defaults.
PoseInput poseOf(const Object& object) {
    PoseInput pose;
    Animator* animator = object.GetComponent<Animator>();
    if (animator == nullptr) {
        return pose;
    }
    if (const AnimState* state = animator->CurrentState()) {
        pose.clip = state->clip;
        pose.stateTime = animator->StateTime();
        pose.normalizedTime = animator->NormalizedTime();
    }
    return pose;
}

// Half extents along the frame's axes of a box with half extents `half` put through `m`.
Vec3 extentThrough(const Mat4& m, Vec3 half) {
    // Matrices are indexed column first, and absolute values make each axis add its full reach. A
    // unit cube turned 45 degrees about y reaches 0.5 * 0.707 + 0.5 * 0.707, about 0.707, along x.
    // The translation column is left out, since an extent has no position.
    auto along = [&](int row) {
        return std::fabs(m.m[0][row]) * half.x + std::fabs(m.m[1][row]) * half.y +
               std::fabs(m.m[2][row]) * half.z;
    };
    return {along(0), along(1), along(2)};
}

// Box in model space around posed unit primitives (each fits in its unit cube).
struct Bounds {
    // Starts inside out, so that the first cube added sets both corners.
    Vec3 min{1e30f, 1e30f, 1e30f};
    Vec3 max{-1e30f, -1e30f, -1e30f};

    void AddUnitCube(const Mat4& m) {
        // The unit cube is centred on its origin, so the matrix's translation is its centre.
        const Vec3 center{m.m[3][0], m.m[3][1], m.m[3][2]};
        const Vec3 half = extentThrough(m, {0.5f, 0.5f, 0.5f});
        min = {std::min(min.x, center.x - half.x), std::min(min.y, center.y - half.y),
               std::min(min.z, center.z - half.z)};
        max = {std::max(max.x, center.x + half.x), std::max(max.y, center.y + half.y),
               std::max(max.z, center.z + half.z)};
    }
};

}  // namespace

SceneView SceneView::Of(const Camera& camera, float pixelHeight) {
    const Transform& t = camera.GetTransform();
    SceneView view;
    view.cullingMask = camera.cullingMask.bits;
    view.eye = t.Position();
    view.forward = t.Forward();
    view.orthographic = camera.orthographic;
    view.now = Time::GameTime();
    // Makes Collect sort models by depth and reverse the blended lists and bars afterwards.
    view.culls = true;
    view.viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    view.pixelHeight = pixelHeight;
    return view;
}

size_t PartGroup::Count() const {
    size_t count = 0;
    for (size_t shape = 0; shape < kPrimitiveShapeCount; ++shape) {
        count += parts[shape].size() + coarseParts[shape].size();
    }
    return count;
}

void SceneBatches::Collect(const SceneView& view) {
    // Groups are emptied but kept, so that groupFor finds them again next time and their lists can
    // reuse storage. A group may therefore be empty after a collect.
    for (PartGroup& group : groups_) {
        for (size_t shape = 0; shape < kPrimitiveShapeCount; ++shape) {
            group.parts[shape].clear();
            group.coarseParts[shape].clear();
        }
    }
    shadows_.clear();
    bars_.clear();
    billboards_.clear();
    ribbons_.clear();
    ribbonCount_ = 0;
    modelCount_ = 0;
    const ViewCulling culling(view);
    models_.clear();
    for (const Ref<Renderer>& ref : Rendering::ActiveRenderers()) {
        // A null ref stays null through the cast, so one test below drops both missing renderers
        // and other kinds.
        const auto* model = dynamic_cast<const ModelRenderer*>(ref.get());
        if (model != nullptr && seenBy(model->Owner(), view.cullingMask)) {
            models_.push_back({culling.Depth(model->Owner().GetTransform().Position()), model});
        }
    }
    if (view.culls) {
        // Nearest first lets opaque parts in front hide those behind before they are shaded. The
        // sort is stable, so models at equal depth keep the order they were enabled in and do not
        // swap from frame to frame.
        std::stable_sort(
            models_.begin(), models_.end(),
            [](const ModelAtDepth& a, const ModelAtDepth& b) { return a.depth < b.depth; });
    }
    for (const ModelAtDepth& entry : models_) {
        addModel(*entry.model, culling);
    }
    for (const Ref<ParticleEffect>& ref : Rendering::ActiveParticleEffects()) {
        const ParticleEffect* effect = ref.get();
        if (effect != nullptr && seenBy(effect->Owner(), view.cullingMask)) {
            addParticles(*effect);
        }
    }
    for (const Ref<TrailEffect>& ref : Rendering::ActiveTrails()) {
        const TrailEffect* trail = ref.get();
        if (trail != nullptr && seenBy(trail->Owner(), view.cullingMask)) {
            addRibbon(*trail, view);
        }
    }
    if (view.culls) {
        // Blended parts and bars go farthest first, so that the nearer cover them.
        std::reverse(bars_.begin(), bars_.end());
        for (PartGroup& group : groups_) {
            // Opaque groups stay nearest first; the others turn from depths 2, 5, 9 to 9, 5, 2.
            // The order is per model, as parts are not sorted by their own depth.
            if (group.blend == ShaderBlend::Opaque) {
                continue;
            }
            for (size_t shape = 0; shape < kPrimitiveShapeCount; ++shape) {
                std::reverse(group.parts[shape].begin(), group.parts[shape].end());
                std::reverse(group.coarseParts[shape].begin(), group.coarseParts[shape].end());
            }
        }
    }
}

// Finds the group with these settings or adds one, and returns its index, which stays good because
// groups are only ever appended. Tile size counts only with a texture, so that untextured parts do
// not split into groups over a value that has no effect on them.
size_t SceneBatches::groupFor(ShaderBlend blend, bool lit, const std::string& texture,
                              float tileSize) {
    for (size_t i = 0; i < groups_.size(); ++i) {
        const PartGroup& group = groups_[i];
        if (group.blend == blend && group.lit == lit && group.texture == texture &&
            (texture.empty() || group.tileSize == tileSize)) {
            return i;
        }
    }
    PartGroup& group = groups_.emplace_back();
    group.blend = blend;
    group.lit = lit;
    group.texture = texture;
    group.tileSize = texture.empty() ? kDefaultTileSize : tileSize;
    return groups_.size() - 1;
}

// Poses the parts once into pose_ and uses the result twice: for the bounds that place the shadow
// and decide visibility, then for the parts themselves. Shadow and bar do their own view tests
// before the model's, so either may be added for a model whose parts are not.
void SceneBatches::addModel(const ModelRenderer& model, const ViewCulling& culling) {
    if (model.parts.empty()) {
        return;
    }
    const Object& object = model.Owner();
    PoseModel(model.parts, poseOf(object), pose_);
    const Mat4 world = object.GetTransform().LocalToWorld();
    Bounds bounds;
    // Stops at the shorter of the two lists, as does the loop over the parts below, so that no
    // part is read without a pose.
    for (size_t i = 0; i < model.parts.size() && i < pose_.size(); ++i) {
        bounds.AddUnitCube(pose_[i]);
    }
    const Vec3 center = (bounds.min + bounds.max) * 0.5f;
    const Vec3 half = (bounds.max - bounds.min) * 0.5f;
    const Vec3 worldCenter = world.TransformPoint(center);
    const Vec3 worldHalf = extentThrough(world, half);
    // Still counted as drawn when out of view: the count says what the scene holds.
    ++modelCount_;
    addShadow(model, world, worldCenter, worldHalf, half, culling);
    // A bar may show while its model is just out of view.
    addBar(model, world, culling);
    // The half diagonal is the radius of a sphere around the whole box: half extents 1, 2, 2 give
    // 3.
    if (!culling.Sees(worldCenter, Length(worldHalf))) {
        return;
    }
    const Material& material = model.material();
    const Shader& shader = material.GetShader();
    const Color tint = material.color();

    // Indices, not references: finding the second group may add one and move the first.
    static const std::string kNoTexture;
    const size_t plain = groupFor(shader.blend, shader.lit, kNoTexture, kDefaultTileSize);
    // Only boxes can move to a textured group. Other shapes stay in the plain one, and so do boxes
    // when the shader lacks _MainTex or the material names no texture.
    size_t boxes = plain;
    if (shader.FindProperty("_MainTex") != nullptr && material.HasValue("_MainTex")) {
        texture_ = material.GetTexture("_MainTex");
        if (!texture_.empty()) {
            // A tile size of zero, below zero or not a number falls back to the default.
            const float tile = material.GetFloat("_TileSize", kDefaultTileSize);
            boxes =
                groupFor(shader.blend, shader.lit, texture_, tile > 0 ? tile : kDefaultTileSize);
        }
    }

    for (size_t i = 0; i < model.parts.size() && i < pose_.size(); ++i) {
        const ModelPart& part = model.parts[i];
        // Right to left: the pose takes the part into model space, then world takes it to the
        // scene.
        const Mat4 placed = world * pose_[i];
        const Vec3 partHalf = extentThrough(placed, {0.5f, 0.5f, 0.5f});
        const float widest = std::max({partHalf.x, partHalf.y, partHalf.z});
        if (culling.TooSmall({placed.m[3][0], placed.m[3][1], placed.m[3][2]}, widest)) {
            continue;
        }
        const size_t shape = static_cast<size_t>(part.shape);
        if (part.shape == PrimitiveShape::Box) {
            groups_[boxes].parts[shape].push_back({placed, multiply(part.color, tint)});
            continue;
        }
        // Boxes have left the loop by now, so the coarse lists hold other shapes only.
        const bool coarse = culling.AtMostPixels({placed.m[3][0], placed.m[3][1], placed.m[3][2]},
                                                 widest, kCoarsePartPixels);
        PartGroup& group = groups_[plain];
        (coarse ? group.coarseParts : group.parts)[shape].push_back(
            {placed, multiply(part.color, tint)});
    }
}

// One instance carries both the blob and the ring. A model that casts no shadow but has a ring
// still gets an instance, with opacity 0.
void SceneBatches::addShadow(const ModelRenderer& model, const Mat4& world, Vec3 worldCenter,
                             Vec3 worldHalf, Vec3 modelHalf, const ViewCulling& culling) {
    const bool ringed = model.ringColor.a > 0 && model.ringRadius > 0;
    if (!model.castShadows && !ringed) {
        return;
    }
    // The lowest point of the world box: at -0.03 the model still counts as standing on the
    // ground, at -0.1 both blob and ring are dropped.
    const float lowest = worldCenter.y - worldHalf.y;
    if (lowest < -kGroundDepthTolerance) {
        return;
    }
    // Taking the axes through world turns the blob with the model. Only their x and z are stored,
    // so a tilted model's blob shortens to its projection on the ground.
    const Vec3 axisX = world.TransformVector({modelHalf.x * kShadowSpread, 0, 0});
    const Vec3 axisZ = world.TransformVector({0, 0, modelHalf.z * kShadowSpread});
    const Vec3 ground{worldCenter.x, kBlobShadowHeight, worldCenter.z};
    // The ring is centred on the object's origin, while the blob sits under the middle of the
    // bounds; the two differ for a lopsided model.
    const Vec3 foot = world.TransformPoint(Vec3::Zero());
    const float ringRadius = ringed ? Length(world.TransformVector({model.ringRadius, 0, 0})) : 0;
    // Must cover whichever reaches farther from the blob's centre. With axes of 1 and 2 and a ring
    // of radius 3 set 0.5 aside, it is the larger of 3 and 3.5.
    const float reach =
        std::max(Length(axisX) + Length(axisZ),
                 Length(Vec3{foot.x - ground.x, 0, foot.z - ground.z}) + ringRadius);
    if (!culling.Sees(ground, reach)) {
        return;
    }
    ShadowInstance& shadow = shadows_.emplace_back();
    shadow.center = ground;
    shadow.halfAxisX = {axisX.x, axisX.z};
    shadow.halfAxisZ = {axisZ.x, axisZ.z};
    // Fades evenly with height: a model whose lowest point is 1 above the ground gets 0.75, at 4
    // or more 0.
    shadow.opacity =
        model.castShadows ? Clamp01(1 - std::max(lowest, 0.0f) / kShadowFadeHeight) : 0.0f;
    if (ringed) {
        shadow.ringColor = model.ringColor;
        shadow.ringCenter = {foot.x, foot.z};
        shadow.ringRadius = ringRadius;
    }
}

void SceneBatches::addBar(const ModelRenderer& model, const Mat4& world,
                          const ViewCulling& culling) {
    // Written as a negated comparison so that a width that is not a number is rejected too.
    if (!model.barVisible || !(model.barWidth > 0)) {
        return;
    }
    // The height is in model space and follows the object's scale; the bar's width is used as it
    // is, so scaling the object moves the bar but does not resize it.
    const Vec3 center = world.TransformPoint({0, model.barHeight, 0});
    if (!culling.Sees(center, model.barWidth * 0.5f)) {
        return;
    }
    // Not a number reads as empty, not as a bar the shader cannot split.
    const float fill = model.barFill > 0 ? std::min(model.barFill, 1.0f) : 0.0f;
    bars_.push_back({center, fill, {model.barWidth, model.barWidth * kBarAspect}, model.barColor});
}

void SceneBatches::addParticles(const ParticleEffect& effect) {
    const Material& material = effect.material();
    const bool additive = material.GetShader().blend == ShaderBlend::Additive;
    const Color tint = material.color();
    for (const Particle& p : effect.Particles()) {
        // Fades evenly over the particle's life: age 1 of 4 leaves 0.75. A lifetime of zero or
        // less gives 0, which also avoids the division, and the particle is skipped below.
        const float life = p.lifetime > 0 ? Clamp01(1 - p.age / p.lifetime) : 0.0f;
        const Color color = multiply(p.color, tint);
        const float alpha = color.a * life;
        if (alpha <= 0 || p.size <= 0) {
            continue;
        }
        billboards_.push_back({p.position, p.size, premultiplied(color, alpha, additive)});
    }
}

// Builds a flat band along the trail's points, turned towards the eye. The first pass finds a
// sideways offset for each point, the second joins neighbouring points with two triangles.
void SceneBatches::addRibbon(const TrailEffect& trail, const SceneView& view) {
    const std::vector<TrailPoint>& points = trail.Points();
    const size_t n = points.size();
    if (n < 2 || trail.width <= 0) {
        return;
    }
    const Material& material = trail.material();
    const bool additive = material.GetShader().blend == ShaderBlend::Additive;
    const Color tint = material.color();
    const float halfWidth = trail.width * 0.5f;

    // Each point's sideways direction: across its direction of travel, facing the eye.
    sides_.resize(n);
    Vec3 previousSide = Vec3::Right();
    for (size_t i = 0; i < n; ++i) {
        // The direction runs from the previous point to the next, which smooths corners; the first
        // and last points use their single neighbour.
        const Vec3 along =
            points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position;
        // An orthographic view looks along one direction everywhere, so the eye's position plays
        // no part.
        const Vec3 toEye = view.orthographic ? -view.forward : view.eye - points[i].position;
        Vec3 side = Normalize(Cross(along, toEye));
        // Points that coincide, or travel straight at the eye, have no sideways direction. Keeping
        // the last one avoids pinching the band to nothing there.
        if (side == Vec3::Zero()) {
            side = previousSide;
        }
        sides_[i] = side * halfWidth;
        previousSide = side;
    }
    auto strengthAt = [&](size_t i) {
        // Subtracts before narrowing to float, so that a small age keeps its precision when the
        // clock is large. With a trail time of 2, an age of 0.5 gives 0.75 of the tint's alpha; a
        // time of zero or less means no fading.
        const float age = static_cast<float>(view.now - points[i].timeAdded);
        return tint.a * (trail.time > 0 ? Clamp01(1 - age / trail.time) : 1.0f);
    };
    bool drawn = false;
    float from = strengthAt(0);
    for (size_t i = 0; i + 1 < n; ++i) {
        const float to = strengthAt(i + 1);
        // A segment faded out at both ends adds nothing.
        if (from > 0 || to > 0) {
            const Vec3 p = points[i].position;
            const Vec3 q = points[i + 1].position;
            const Color a = premultiplied(tint, from, additive);
            const Color b = premultiplied(tint, to, additive);
            const RibbonVertex a0{p - sides_[i], a, -1}, a1{p + sides_[i], a, 1};
            const RibbonVertex b0{q - sides_[i + 1], b, -1}, b1{q + sides_[i + 1], b, 1};
            // Two triangles sharing the diagonal from a0 to b1. Neighbouring segments use the same
            // offsets at their common point, so they meet without a gap. Four points give at most
            // 18 vertices, and as these are separate triangles, the next trail can follow in the
            // same list.
            ribbons_.insert(ribbons_.end(), {a0, a1, b1, a0, b1, b0});
            drawn = true;
        }
        from = to;
    }
    // Counts the trail only if a segment was added, so fully faded trails are left out.
    ribbonCount_ += drawn ? 1 : 0;
}

}  // namespace engine
