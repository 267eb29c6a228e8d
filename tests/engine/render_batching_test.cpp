// What a camera's frame is batched into before GL sees it (engine/render/scene_batches.h): model
// parts by material kind and shape, posed from their animators; blob shadows and ground rings;
// bars over models; particle sprites; trail ribbons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/materials.h"
#include "engine/render/model_pose.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/scene_batches.h"
#include "engine/render/trail_effect.h"
#include "support/engine_test.h"

namespace {

using engine::Color;
using engine::Mat4;
using engine::ModelPart;
using engine::ModelRenderer;
using engine::Object;
using engine::PartGroup;
using engine::PrimitiveShape;
using engine::Quat;
using engine::SceneBatches;
using engine::SceneView;
using engine::ShaderBlend;
using engine::Vec3;
using engine::World;

// The part lists of a group are indexed by shape, so the enum values are turned into indices once
// here.
constexpr size_t kBox = static_cast<size_t>(PrimitiveShape::Box);
constexpr size_t kSphere = static_cast<size_t>(PrimitiveShape::Sphere);

// Matrices are indexed by column first, then row, so the translation is in column 3.
void ExpectNear(const Mat4& actual, const Mat4& expected) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(actual.m[c][r], expected.m[c][r], 1e-4f) << "column " << c << " row " << r;
        }
    }
}

void ExpectNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

ModelPart Part(PrimitiveShape shape, Vec3 size, Vec3 offset, Color color = Color::White()) {
    ModelPart part;
    part.shape = shape;
    part.size = size;
    part.offset = offset;
    part.color = color;
    return part;
}

// A little soldier standing on the ground at its origin: a box body on box legs, a ball head.
std::vector<ModelPart> Soldier() {
    // The tests rely on this order: 0 and 1 are the legs, 2 the body, 3 the head. Offsets are
    // centres, so a leg 0.6 tall at 0.3 starts at the ground, the body spans 0.6 to 1.2 and the
    // head sits on top of it.
    return {Part(PrimitiveShape::Box, {0.2f, 0.6f, 0.2f}, {-0.12f, 0.3f, 0}),
            Part(PrimitiveShape::Box, {0.2f, 0.6f, 0.2f}, {0.12f, 0.3f, 0}),
            Part(PrimitiveShape::Box, {0.5f, 0.6f, 0.3f}, {0, 0.9f, 0}, {0.2f, 0.4f, 0.8f, 1}),
            Part(PrimitiveShape::Sphere, {0.3f, 0.3f, 0.3f}, {0, 1.35f, 0})};
}

class RenderBatchingTest : public testing_support::EngineTest {
protected:
    // The object belongs to the World, and the returned reference is to its component, so it must
    // not be used once the owner has been destroyed.
    ModelRenderer& MakeModel(const std::string& name, std::vector<ModelPart> parts,
                             Vec3 position = {}) {
        Object& object = World::Get().CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto* model = object.AddComponent<ModelRenderer>();
        model->parts = std::move(parts);
        return *model;
    }

    // The result of FindShader is dereferenced unchecked, so the name has to be one it knows.
    static engine::MaterialPtr MaterialOf(const char* shader, Color color = Color::White()) {
        auto material = std::make_shared<engine::Material>(*engine::FindShader(shader));
        material->SetColor(color);
        return material;
    }

    // Every group that drew something this frame.
    std::vector<const PartGroup*> UsedGroups() const {
        // Groups with no parts are skipped, so the tests count only what would be drawn. The
        // pointers lead into batches, so they are fetched again after each Collect.
        std::vector<const PartGroup*> used;
        for (const PartGroup& group : batches.Groups()) {
            if (group.Count() > 0) {
                used.push_back(&group);
            }
        }
        return used;
    }

    // One instance is used for several Collect calls within a test, which also checks that each
    // call starts afresh and does not add to the last.
    SceneBatches batches;
    // Left at its defaults, this view does not cull; tests that need culling use
    // ViewFromBehindTheOrigin.
    SceneView view;
};

// [SECTION] Models

TEST_F(RenderBatchingTest, UnanimatedPartsArePlacedByTheirObjectAndTintedByTheMaterial) {
    ModelRenderer& model = MakeModel("Soldier", Soldier(), {2, 0, 3});
    // A turn and a scale make sure that the whole transform is applied, not only the position.
    model.GetTransform().SetRotation(Quat::Euler({0, 90, 0}));
    model.GetTransform().SetLocalScale({2, 2, 2});
    model.SetSharedMaterial(MaterialOf("Standard", {1, 0.5f, 0.5f, 1}));

    batches.Collect(view);

    ASSERT_EQ(UsedGroups().size(), 1u);
    const PartGroup& group = *UsedGroups()[0];
    EXPECT_EQ(group.blend, ShaderBlend::Opaque);
    EXPECT_TRUE(group.lit);
    EXPECT_EQ(group.texture, "");
    ASSERT_EQ(group.parts[kBox].size(), 3u);
    ASSERT_EQ(group.parts[kSphere].size(), 1u);
    EXPECT_EQ(batches.ModelCount(), 1);
    // Without an animator the model stands at rest: each part's frame, sized.
    const Mat4 world = model.GetTransform().LocalToWorld();
    std::vector<Mat4> rest;
    // An empty pose gives the rest matrices, which already include each part's size.
    engine::PoseModel(model.parts, {}, rest);
    ExpectNear(group.parts[kBox][2].world, world * rest[2]);
    ExpectNear(group.parts[kSphere][0].world, world * rest[3]);
    // The same matrix built another way: PartToModel gives the frame without the size, so the size
    // is multiplied in as a last scale.
    ExpectNear(group.parts[kBox][2].world,
               world * engine::PartToModel(model.parts, 2) *
                   Mat4::TRS({}, Quat::Identity(), model.parts[2].size));
    // Part and material colours are multiplied channel by channel: 0.4 and 0.8 times 0.5 give 0.2
    // and 0.4, while red stays at 0.2.
    ExpectNear(group.parts[kBox][2].color, {0.2f, 0.2f, 0.4f, 1});
    ExpectNear(group.parts[kSphere][0].color, {1, 0.5f, 0.5f, 1});
}

TEST_F(RenderBatchingTest, PartsArePosedFromTheAnimatorsStateAndTime) {
    UseScratchAssets();
    // The controller asset has to exist before the animator that names it is stepped.
    WriteAsset("Resources/Anim/Walker.anim.json",
               R"({"parameter": "animation", "states": {"0": {"clip": "Move", "length": 0.8}}})");
    ModelRenderer& model = MakeModel("Walker", Soldier());
    // Only parts marked as legs take part in the stride checked below, so the role is set before
    // anything is collected.
    model.parts[0].role = engine::PartRole::Leg;
    model.parts[1].role = engine::PartRole::Leg;
    auto* animator = model.Owner().AddComponent<engine::Animator>();
    animator->controller = "Anim/Walker";
    Step(12);
    ASSERT_NE(animator->CurrentState(), nullptr);

    batches.Collect(view);

    std::vector<Mat4> expected;
    // The expected pose is built from the animator's own clip time after the steps, so the test
    // does not depend on the length of a frame.
    engine::PoseModel(model.parts, {"Move", animator->StateTime(), animator->NormalizedTime()},
                      expected);
    std::vector<Mat4> rest;
    engine::PoseModel(model.parts, {}, rest);
    const auto& boxes = UsedGroups().at(0)->parts[kBox];
    ASSERT_EQ(boxes.size(), 3u);
    ExpectNear(boxes[0].world, expected[0]);
    ExpectNear(boxes[1].world, expected[1]);
    // The stride has begun: the legs are no longer where they stand at rest.
    EXPECT_GT(std::fabs(boxes[0].world.m[1][2] - rest[0].m[1][2]), 1e-3f);
}

TEST_F(RenderBatchingTest, DrawsDoNotGrowWithTheNumberOfModels) {
    // Captured by reference, so the second call adds only the 990 soldiers still needed to reach
    // 1000.
    int made = 0;
    // Adds soldiers up to `models`, then gives how many lists (draws) the frame needs.
    auto listsWith = [&](int models) {
        for (; made < models; ++made) {
            MakeModel("Soldier", Soldier(), {static_cast<float>(made % 40), 0, made / 40.0f});
        }
        batches.Collect(view);
        int lists = 0;
        size_t parts = 0;
        for (const PartGroup* group : UsedGroups()) {
            for (const auto& list : group->parts) {
                // An empty list needs no draw. Every soldier has boxes and one ball, which makes
                // two lists however many soldiers there are.
                lists += list.empty() ? 0 : 1;
                parts += list.size();
            }
        }
        EXPECT_EQ(parts, static_cast<size_t>(models) * 4);
        EXPECT_EQ(batches.Shadows().size(), static_cast<size_t>(models));
        return lists;
    };
    EXPECT_EQ(listsWith(10), 2);
    EXPECT_EQ(listsWith(1000), 2);
}

TEST_F(RenderBatchingTest, MaterialsThatDrawAlikeShareAGroup) {
    // Red and green land in one group of 8 parts, because the colour travels with each part and
    // does not separate materials.
    MakeModel("A", Soldier()).SetSharedMaterial(MaterialOf("Standard", {1, 0, 0, 1}));
    MakeModel("B", Soldier()).SetSharedMaterial(MaterialOf("Standard", {0, 1, 0, 1}));
    MakeModel("Flat", Soldier()).SetSharedMaterial(MaterialOf("Unlit/Color"));
    MakeModel("Glass", Soldier()).SetSharedMaterial(MaterialOf("Unlit/Transparent"));
    MakeModel("Glow", Soldier()).SetSharedMaterial(MaterialOf("Particles/Additive"));

    batches.Collect(view);

    struct Kind {
        ShaderBlend blend;
        bool lit;
        size_t parts;
    };
    // The groups are compared by position, so the order of this table matters as well as its
    // content.
    const Kind expected[] = {{ShaderBlend::Opaque, true, 8},
                             {ShaderBlend::Opaque, false, 4},
                             {ShaderBlend::AlphaBlend, false, 4},
                             {ShaderBlend::Additive, false, 4}};
    ASSERT_EQ(UsedGroups().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(UsedGroups()[i]->blend, expected[i].blend) << i;
        EXPECT_EQ(UsedGroups()[i]->lit, expected[i].lit) << i;
        EXPECT_EQ(UsedGroups()[i]->Count(), expected[i].parts) << i;
    }
}

TEST_F(RenderBatchingTest, ATexturedMaterialMapsItsBoxesOnlyAndKeepsItsTileSize) {
    engine::MaterialPtr ground = MaterialOf("Standard");
    ground->SetTexture("_MainTex", "Sprites/Ground/Tile");
    ground->SetFloat("_TileSize", 3);
    ModelRenderer& field =
        MakeModel("Field", {Part(PrimitiveShape::Box, {10, 0.2f, 10}, {0, -0.1f, 0}),
                            Part(PrimitiveShape::Cylinder, {1, 1, 1}, {2, 0.5f, 2}),
                            Part(PrimitiveShape::Box, {1, 0.02f, 8}, {0, 0.01f, 0})});
    field.SetSharedMaterial(ground);
    MakeModel("Soldier", Soldier());

    batches.Collect(view);

    ASSERT_EQ(UsedGroups().size(), 2u);
    // The order of the two groups is not part of the check, so each is recognised by whether it
    // has a texture.
    const PartGroup* plain = UsedGroups()[0]->texture.empty() ? UsedGroups()[0] : UsedGroups()[1];
    const PartGroup* textured = plain == UsedGroups()[0] ? UsedGroups()[1] : UsedGroups()[0];
    EXPECT_EQ(textured->texture, "Sprites/Ground/Tile");
    EXPECT_FLOAT_EQ(textured->tileSize, 3);
    EXPECT_EQ(textured->Count(), 2u);
    EXPECT_EQ(textured->parts[kBox].size(), 2u);
    // The field's rock goes with the untextured parts of the same kind.
    EXPECT_EQ(plain->parts[static_cast<size_t>(PrimitiveShape::Cylinder)].size(), 1u);
    // The cylinder joins the soldier's four parts, which makes five. The soldier was given no
    // material, yet it shares the group of the untextured part of a Standard one.
    EXPECT_EQ(plain->Count(), 5u);
}

TEST_F(RenderBatchingTest, OnlyLayersInTheCullingMaskAreCollected) {
    ModelRenderer& hidden = MakeModel("Hidden", Soldier());
    hidden.Owner().SetLayer(9);
    MakeModel("Seen", Soldier());
    // Layer n is bit n of the mask, so this shows every layer except 9. Further down the mask is
    // turned round and only the hidden model is left.
    view.cullingMask = ~(1u << 9);

    batches.Collect(view);

    EXPECT_EQ(batches.ModelCount(), 1);
    EXPECT_EQ(batches.Shadows().size(), 1u);
    view.cullingMask = 1u << 9;
    batches.Collect(view);
    EXPECT_EQ(batches.ModelCount(), 1);
    ASSERT_EQ(UsedGroups().size(), 1u);
    EXPECT_EQ(UsedGroups()[0]->Count(), 4u);
}

// [SECTION] What the camera cannot show

// A camera 10 units behind the origin looking along +z, 60 degrees tall, on a square 960 pixel
// screen: at the origin's depth it sees 5.77 units either side.
SceneView ViewFromBehindTheOrigin() {
    // The screen is set before the view is made, since the width of what the camera sees follows
    // from the screen's shape.
    engine::Screen::SetSize(960, 960);
    Object& eye = World::Get().CreateObject("Eye");
    eye.GetTransform().SetPosition({0, 1, -10});
    return SceneView::Of(*eye.AddComponent<engine::Camera>(), 960);
}

TEST_F(RenderBatchingTest, ModelsWhollyOutOfViewAreLeftOutWithTheirBlobs) {
    // The model across the edge is centred at -5.9 with a body half-width of 0.25, so its right
    // side reaches -5.65, inside the limit of -5.77. Testing the centre alone would drop it.
    const struct {
        const char* name;
        Vec3 position;
        bool drawn;
    } cases[] = {
        {"Ahead", {0, 0, 0}, true},
        {"Behind the eye", {0, 0, -20}, false},
        {"Far to the side", {40, 0, 0}, false},
        // Its middle is out of view, its right side (x = -5.65) is not.
        {"Across the left edge", {-5.9f, 0, 0}, true},
        {"Beyond the far plane", {0, 0, 1200}, false},
    };
    const SceneView culling = ViewFromBehindTheOrigin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRenderer& model = MakeModel(c.name, Soldier(), c.position);

        batches.Collect(culling);

        EXPECT_EQ(UsedGroups().size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(batches.Shadows().size(), c.drawn ? 1u : 0u);
        // A view that does not cull draws it wherever it is.
        batches.Collect(view);
        EXPECT_EQ(UsedGroups().size(), 1u);
        // Destruction is only queued here and takes effect at the flush. Both are needed before
        // the next turn, or the view that does not cull would still find this model.
        World::Get().QueueDestroy(model.Owner());
        World::Get().FlushDestroyed();
    }
}

TEST_F(RenderBatchingTest, PartsSmallerThanAPixelAreLeftOutOfTheirModel) {
    std::vector<ModelPart> parts = Soldier();
    // A grain: far less than a pixel at this distance (about 0.02 px across).
    parts.push_back(Part(PrimitiveShape::Sphere, {0.001f, 0.001f, 0.001f}, {0, 1.6f, 0}));
    MakeModel("Near", parts, {0, 0, 0});
    MakeModel("Far", parts, {0, 0, 300});
    const SceneView culling = ViewFromBehindTheOrigin();

    batches.Collect(culling);

    ASSERT_EQ(UsedGroups().size(), 1u);
    const PartGroup& group = *UsedGroups()[0];
    // Both bodies stay; the grain goes; the far head (0.3 across, about 1.6 px) stays, coarse.
    EXPECT_EQ(group.parts[kBox].size(), 6u);
    // The near head is in the full list and the far one in the coarse list, so a test or a draw
    // that looks at parts alone would miss the far head.
    EXPECT_EQ(group.parts[kSphere].size(), 1u);
    EXPECT_EQ(group.coarseParts[kSphere].size(), 1u);
    batches.Collect(view);
    // Without culling nothing is dropped or made coarse: two heads and two grains all come back in
    // the full list.
    EXPECT_EQ(UsedGroups()[0]->parts[kSphere].size(), 4u);
}

// [SECTION] Blob shadows

TEST_F(RenderBatchingTest, ABlobLiesUnderTheModelsFootprintTurnedWithIt) {
    // The part is off centre and deeper on one axis than the other, so a blob that ignored the
    // offset or the turn would fail the checks below.
    ModelRenderer& model =
        MakeModel("Soldier", {Part(PrimitiveShape::Box, {1, 2, 0.5f}, {0, 1, 0.5f})}, {3, 0, 4});
    model.GetTransform().SetRotation(Quat::Euler({0, 90, 0}));

    batches.Collect(view);

    ASSERT_EQ(batches.Shadows().size(), 1u);
    const engine::ShadowInstance& blob = batches.Shadows()[0];
    // The footprint's centre, half a unit ahead of the object, is turned onto +x.
    EXPECT_NEAR(blob.center.x, 3.5f, 1e-4f);
    EXPECT_NEAR(blob.center.z, 4, 1e-4f);
    EXPECT_FLOAT_EQ(blob.center.y, engine::kBlobShadowHeight);
    // The model's x half-width (0.5) now runs along world z, its depth (0.25) along world x,
    // each widened by the same margin.
    const float spread = std::fabs(blob.halfAxisX.y) / 0.5f;
    EXPECT_GT(spread, 1.0f);
    // The half axes are ground vectors: their x is world x and their y is world z. After a quarter
    // turn each model axis lies along the other world axis, so the remaining component is zero.
    EXPECT_NEAR(blob.halfAxisX.x, 0, 1e-4f);
    EXPECT_NEAR(std::fabs(blob.halfAxisZ.x), 0.25f * spread, 1e-4f);
    EXPECT_NEAR(blob.halfAxisZ.y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(blob.opacity, 1);
}

TEST_F(RenderBatchingTest, NoBlobForModelsThatDoNotCastOrThatAreTheGround) {
    MakeModel("Ghost", Soldier()).castShadows = false;
    MakeModel("Field", {Part(PrimitiveShape::Box, {20, 0.2f, 20}, {0, -0.1f, 0}),
                        Part(PrimitiveShape::Cylinder, {1, 1, 1}, {2, 0.5f, 2})});
    MakeModel("Flyer", Soldier(), {0, 2, 0});
    MakeModel("Walker", Soldier(), {1, 0, 0});

    batches.Collect(view);

    // Two of the four models leave a blob: the ghost has casting switched off and the field is
    // taken as ground. The blobs follow the order of creation, so 0 is the flyer and 1 the walker.
    ASSERT_EQ(batches.Shadows().size(), 2u);
    // The flyer's blob stays on the ground and is fainter than the walker's.
    EXPECT_FLOAT_EQ(batches.Shadows()[0].center.y, engine::kBlobShadowHeight);
    EXPECT_LT(batches.Shadows()[0].opacity, batches.Shadows()[1].opacity);
    EXPECT_GT(batches.Shadows()[0].opacity, 0);
}

// [SECTION] Ground rings and bars

TEST_F(RenderBatchingTest, ARingCirclesTheObjectsFootScaledWithItInTheBlobsInstance) {
    const Color blue{0.2f, 0.5f, 1, 0.9f};
    // Blob and ring share one instance. A model that casts no blob but has a ring still gets the
    // instance, with opacity 0, and one with neither gets none.
    const struct {
        const char* name;
        bool castShadows;
        Color ring;
        size_t instances;
        float opacity;
    } cases[] = {
        {"Ringed, with its blob", true, blue, 1, 1},
        {"Ringed, casting no blob", false, blue, 1, 0},
        {"Blob only", true, Color::Clear(), 1, 1},
        {"Neither", false, Color::Clear(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The footprint reaches forward (a levelled spear): its blob lies ahead of the foot.
        ModelRenderer& model =
            MakeModel(c.name,
                      {Part(PrimitiveShape::Box, {0.5f, 1.6f, 0.4f}, {0, 0.8f, 0}),
                       Part(PrimitiveShape::Box, {0.1f, 0.1f, 1.6f}, {0, 1, 0.8f})},
                      {3, 0, 4});
        model.GetTransform().SetLocalScale({2, 2, 2});
        model.castShadows = c.castShadows;
        model.ringColor = c.ring;
        model.ringRadius = 0.6f;

        batches.Collect(view);

        ASSERT_EQ(batches.Shadows().size(), c.instances);
        if (c.instances > 0) {
            const engine::ShadowInstance& shadow = batches.Shadows()[0];
            EXPECT_FLOAT_EQ(shadow.opacity, c.opacity);
            // The footprint runs from -0.2 to 1.6 in z, so its middle is 0.7; scaled by 2 and
            // placed at 4, the blob's centre is about 5.4. The ring stays at the foot, at z 4.
            EXPECT_GT(shadow.center.z, 4.5f);
            ExpectNear(shadow.ringColor, c.ring);
            if (c.ring.a > 0) {
                EXPECT_EQ(shadow.ringCenter, engine::Vec2(3, 4));
                // The radius grows with the object: 0.6 times the scale of 2.
                EXPECT_NEAR(shadow.ringRadius, 1.2f, 1e-5f);
            }
        }
        World::Get().QueueDestroy(model.Owner());
        World::Get().FlushDestroyed();
    }
}

TEST_F(RenderBatchingTest, ABarShowsOverTheModelWhileVisibleWithItsFillKeptInRange) {
    // Values outside 0 to 1 are clamped, and NaN must come out as 0. NaN fails every ordered
    // comparison, so a clamp written with comparisons alone can let it through.
    const struct {
        float fill;
        float drawn;
    } fills[] = {{0.25f, 0.25f}, {1.7f, 1}, {-0.5f, 0}, {std::nanf(""), 0}};
    ModelRenderer& model = MakeModel("Soldier", Soldier(), {3, 0, 4});
    model.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    model.barHeight = 2;
    model.barWidth = 1;
    model.barColor = {1, 0, 0, 1};

    batches.Collect(view);
    // Bars are off until a model asks for one, even with height, width and colour already set.
    EXPECT_TRUE(batches.Bars().empty());

    model.barVisible = true;
    for (const auto& f : fills) {
        SCOPED_TRACE(f.fill);
        model.barFill = f.fill;
        batches.Collect(view);
        ASSERT_EQ(batches.Bars().size(), 1u);
        const engine::BarInstance& bar = batches.Bars()[0];
        // Its height scales with the object; its width is the world's.
        EXPECT_EQ(bar.center, Vec3(3, 3, 4));
        EXPECT_FLOAT_EQ(bar.size.x, 1);
        // The bar's height is its width times a fixed aspect; the width is 1 here, so the aspect
        // itself is expected.
        EXPECT_FLOAT_EQ(bar.size.y, engine::kBarAspect);
        EXPECT_FLOAT_EQ(bar.fill, f.drawn);
        ExpectNear(bar.color, {1, 0, 0, 1});
    }
}

TEST_F(RenderBatchingTest, ACullingViewListsBarsInViewFarthestFirst) {
    // The eye is at z -10, so these lie 10, 40 and 20 units ahead and the last 10 behind. They are
    // created out of order so that the sorting shows.
    const float depths[] = {0, 30, 10, -20};  // the last is behind the eye
    for (float z : depths) {
        MakeModel("Soldier", Soldier(), {0, 0, z}).barVisible = true;
    }
    const SceneView culling = ViewFromBehindTheOrigin();

    batches.Collect(culling);

    // Farthest first means that a nearer bar, drawn later, ends up over those behind it.
    ASSERT_EQ(batches.Bars().size(), 3u);
    EXPECT_FLOAT_EQ(batches.Bars()[0].center.z, 30);
    EXPECT_FLOAT_EQ(batches.Bars()[1].center.z, 10);
    EXPECT_FLOAT_EQ(batches.Bars()[2].center.z, 0);
}

// [SECTION] Particles and trails

TEST_F(RenderBatchingTest, ParticlesFadeWithAgeInPremultipliedColour) {
    Object& sparks = World::Get().CreateObject("Sparks");
    auto* additive = sparks.AddComponent<engine::ParticleEffect>();
    // With no steady emission, the burst at time 0 is the only source, so the particle counts are
    // exact.
    additive->emissionRate = 0;
    additive->bursts = {{0, 4}};
    additive->startLifetime = 2;
    additive->startSize = 0.5f;
    additive->startColor = {1, 0.5f, 0, 1};
    additive->Play();
    Object& smoke = World::Get().CreateObject("Smoke");
    auto* blended = smoke.AddComponent<engine::ParticleEffect>();
    blended->emissionRate = 0;
    blended->bursts = {{0, 3}};
    blended->startLifetime = 2;
    blended->startColor = {0.5f, 0.5f, 0.5f, 0.8f};
    blended->SetSharedMaterial(MaterialOf("Particles/AlphaBlended", {1, 1, 1, 0.5f}));
    blended->Play();
    // The step lets the bursts go off; the Simulate calls then age the particles by a known half
    // second.
    Step(1);
    additive->Simulate(0.5f);
    blended->Simulate(0.5f);

    batches.Collect(view);

    ASSERT_EQ(additive->Particles().size(), 4u);
    ASSERT_EQ(batches.Billboards().size(), 7u);
    const engine::Particle& first = additive->Particles()[0];
    const float life = 1 - first.age / first.lifetime;
    // Makes sure that the particle has aged but is not near its end, otherwise the fading below
    // would prove little.
    ASSERT_GT(life, 0.5f);
    ASSERT_LT(life, 1.0f);
    const engine::BillboardInstance& spark = batches.Billboards()[0];
    EXPECT_FLOAT_EQ(spark.size, 0.5f);
    EXPECT_EQ(spark.position, first.position);
    // Additive: colour scaled by what is left of its life, and no coverage.
    ExpectNear(spark.color, {life, 0.5f * life, 0, 0});
    const engine::Particle& puff = blended->Particles()[0];
    // Start alpha times material alpha times the share of life left. The colour is then multiplied
    // by this alpha, which is what premultiplied means.
    const float alpha = 0.8f * 0.5f * (1 - puff.age / puff.lifetime);
    // The four sparks come first in the list, so index 4 is the first puff of smoke.
    ExpectNear(batches.Billboards()[4].color, {0.5f * alpha, 0.5f * alpha, 0.5f * alpha, alpha});

    // Two more seconds outlast the lifetime of 2, so the sparks expire by age, while the smoke is
    // removed by hand.
    additive->Simulate(2);
    blended->Clear();
    batches.Collect(view);
    EXPECT_TRUE(batches.Billboards().empty());
}

TEST_F(RenderBatchingTest, ATrailIsARibbonFacingTheEyeFadingTowardsItsOldestPoint) {
    Object& arrow = World::Get().CreateObject("Arrow");
    auto* trail = arrow.AddComponent<engine::TrailEffect>();
    trail->width = 0.4f;
    trail->time = 1;
    // No minimum distance, so each of the four samples becomes a point of the trail.
    trail->minVertexDistance = 0;
    trail->SetSharedMaterial(MaterialOf("Trail/Default", {0, 1, 1, 1}));
    for (int i = 0; i < 4; ++i) {
        arrow.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        // The samples are taken at 0, 0.25, 0.5 and 0.75 seconds. With the view's time at 0.75,
        // the first has a quarter of its one second left and the last is new.
        trail->Sample(0.25 * i);
    }
    view.eye = {1.5f, 10, 0};
    view.now = 0.75;

    batches.Collect(view);

    const auto& vertices = batches.Ribbons();
    // Four points make three segments, each of two triangles with three vertices: 18 in all.
    ASSERT_EQ(vertices.size(), 3u * 6);
    EXPECT_EQ(batches.RibbonCount(), 1);
    // Seen from above, the ribbon lies flat: its edges are `width` apart across z.
    for (const engine::RibbonVertex& v : vertices) {
        EXPECT_NEAR(std::fabs(v.position.z), 0.2f, 1e-4f);
        EXPECT_NEAR(v.position.y, 0, 1e-4f);
        EXPECT_EQ(std::fabs(v.across), 1.0f);
    }
    // The oldest point (age 0.75 of 1 s) is faint, the newest at full strength.
    float oldest = 1, newest = 0;
    for (const engine::RibbonVertex& v : vertices) {
        if (v.position.x == 0) {
            oldest = std::min(oldest, v.color.a);
        }
        if (v.position.x == 3) {
            newest = std::max(newest, v.color.a);
        }
    }
    EXPECT_NEAR(oldest, 0.25f, 1e-4f);
    EXPECT_NEAR(newest, 1, 1e-4f);

    // Once cleared, the trail has no points and must not be counted as a ribbon either.
    trail->Clear();
    batches.Collect(view);
    EXPECT_TRUE(batches.Ribbons().empty());
    EXPECT_EQ(batches.RibbonCount(), 0);
}

}  // namespace
