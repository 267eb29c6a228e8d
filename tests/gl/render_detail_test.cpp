// How much the renderer draws of what: the primitive meshes at each level of detail, which parts
// take the coarse ones, the order models are batched in, and the first frames of a renderer (which
// also make later frames' draws ahead of need) drawing what any later frame draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/gl/primitive_mesh.h"
#include "engine/render/materials.h"
#include "engine/render/model_renderer.h"
#include "engine/render/scene_batches.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/ui/screen_preparation.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "gl/gl_game_test.h"
#include "support/engine_test.h"

namespace {

using engine::ModelPart;
using engine::ModelRenderer;
using engine::PrimitiveShape;
using engine::Vec3;
using engine::World;
using engine::gl::MeshDetail;

constexpr PrimitiveShape kShapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere,
                                      PrimitiveShape::Cylinder, PrimitiveShape::Capsule,
                                      PrimitiveShape::Cone};
constexpr MeshDetail kDetails[] = {MeshDetail::Close, MeshDetail::Coarse};

// [SECTION] Meshes

TEST(UnitMeshes, EveryMeshIsClosedAndFacesOutward) {
    for (PrimitiveShape shape : kShapes) {
        for (MeshDetail detail : kDetails) {
            SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << " detail "
                                            << static_cast<int>(detail));
            const engine::gl::UnitMesh mesh = engine::gl::BuildUnitMesh(shape, detail);
            ASSERT_FALSE(mesh.indices.empty());
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            // Closed and consistently wound: every edge is crossed once each way.
            std::map<std::pair<uint16_t, uint16_t>, int> edges;
            for (size_t t = 0; t < mesh.indices.size(); t += 3) {
                for (size_t k = 0; k < 3; ++k) {
                    const uint16_t from = mesh.indices[t + k];
                    const uint16_t to = mesh.indices[t + (k + 1) % 3];
                    ASSERT_LT(from, mesh.vertices.size());
                    ++edges[{from, to}];
                }
            }
            for (const auto& [edge, count] : edges) {
                EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
                EXPECT_EQ(edges.count({edge.second, edge.first}), 1u)
                    << edge.first << "-" << edge.second << " has no way back";
            }
            // Turned outward (the capsule of size 1 flattens its middle to nothing,
            // so only triangles with an area say which way they face).
            for (size_t t = 0; t < mesh.indices.size(); t += 3) {
                const Vec3 a = mesh.vertices[mesh.indices[t]].position;
                const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
                const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
                const Vec3 normal = engine::Cross(b - a, c - a);
                if (engine::Length(normal) < 1e-5f) {
                    continue;
                }
                EXPECT_GT(engine::Dot(normal, a + b + c), 0) << "triangle " << t / 3;
            }
        }
    }
}

TEST(UnitMeshes, CoarseRoundShapesHaveFarFewerTrianglesAndBoxesNone) {
    for (PrimitiveShape shape : kShapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        const size_t close = engine::gl::BuildUnitMesh(shape, MeshDetail::Close).indices.size();
        const size_t coarse = engine::gl::BuildUnitMesh(shape, MeshDetail::Coarse).indices.size();
        if (shape == PrimitiveShape::Box) {
            EXPECT_EQ(coarse, close);
        } else {
            EXPECT_LE(coarse * 3, close * 2);
        }
    }
}

// [SECTION] Batching by size on screen

ModelPart part(PrimitiveShape shape, Vec3 size, Vec3 offset) {
    ModelPart p;
    p.shape = shape;
    p.size = size;
    p.offset = offset;
    return p;
}

class RenderDetail : public testing_support::EngineTest {
protected:
    // A box body under a ball head 0.3 across, standing at `position`.
    ModelRenderer& makeSoldier(const char* name, Vec3 position) {
        engine::Object& object = World::Get().CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto* model = object.AddComponent<ModelRenderer>();
        model->parts = {part(PrimitiveShape::Box, {0.5f, 0.6f, 0.3f}, {0, 0.9f, 0}),
                        part(PrimitiveShape::Sphere, {0.3f, 0.3f, 0.3f}, {0, 1.35f, 0})};
        return *model;
    }
    // A camera 10 units behind the origin looking along +z, 60 degrees tall, on a square 960
    // pixel screen: about 83 pixels a unit at the origin, 17 at z = 40.
    engine::SceneView cullingView() {
        engine::Screen::SetSize(960, 960);
        engine::Object& eye = World::Get().CreateObject("Eye");
        eye.GetTransform().SetPosition({0, 1, -10});
        return engine::SceneView::Of(*eye.AddComponent<engine::Camera>(), 960);
    }
    const engine::PartGroup& onlyGroup() {
        EXPECT_EQ(batches.Groups().size(), 1u);
        return batches.Groups().at(0);
    }

    engine::SceneBatches batches;
};

constexpr size_t kBox = static_cast<size_t>(PrimitiveShape::Box);
constexpr size_t kSphere = static_cast<size_t>(PrimitiveShape::Sphere);

TEST_F(RenderDetail, RoundPartsAFewPixelsAcrossTakeTheCoarseMeshesAndBoxesNever) {
    const struct {
        const char* name;
        float z;
        bool coarseHead;
    } cases[] = {
        {"Near: a head 25 pixels across", 0, false},
        {"Far: a head 5 pixels across", 40, true},
    };
    const engine::SceneView view = cullingView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRenderer& model = makeSoldier(c.name, {0, 0, c.z});

        batches.Collect(view);

        const engine::PartGroup& group = onlyGroup();
        EXPECT_EQ(group.parts[kBox].size(), 1u);
        EXPECT_TRUE(group.coarseParts[kBox].empty());
        EXPECT_EQ(group.coarseParts[kSphere].size(), c.coarseHead ? 1u : 0u);
        EXPECT_EQ(group.parts[kSphere].size(), c.coarseHead ? 0u : 1u);
        EXPECT_EQ(group.Count(), 2u);
        // A view that does not cull draws everything close up.
        batches.Collect(engine::SceneView{});
        EXPECT_EQ(onlyGroup().parts[kSphere].size(), 1u);
        World::Get().QueueDestroy(model.Owner());
        World::Get().FlushDestroyed();
    }
}

TEST_F(RenderDetail, ACullingViewListsOpaquePartsNearestFirstAndBlendedOnesFarthestFirst) {
    auto glass = std::make_shared<engine::Material>(*engine::FindShader("Unlit/Transparent"));
    for (const auto& [name, z] : {std::pair{"Far", 30.0f}, {"Middle", 10.0f}, {"Near", 0.0f}}) {
        makeSoldier(name, {0, 0, z});
        makeSoldier(name, {0, 0, z}).SetSharedMaterial(glass);
    }

    batches.Collect(cullingView());

    ASSERT_EQ(batches.Groups().size(), 2u);
    for (const engine::PartGroup& group : batches.Groups()) {
        const bool blended = group.blend != engine::ShaderBlend::Opaque;
        SCOPED_TRACE(blended ? "blended" : "opaque");
        const std::vector<engine::PartInstance>& bodies = group.parts[kBox];
        ASSERT_EQ(bodies.size(), 3u);
        const float expected[] = {0, 10, 30};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(bodies[i].world.m[3][2], expected[blended ? 2 - i : i]) << i;
        }
    }
}

// [SECTION] The first frames

class FirstFrames : public testing_support::GlGameTest {};

TEST_F(FirstFrames, ARenderersFirstFramesDrawWhatItsLaterFramesDraw) {
    // A battlefield with soldiers near and far, so that every kind of part draw is in the frame.
    inkhold::Config::Instance().LoadAll();
    ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
    for (int i = 0; i < 40; ++i) {
        const float x = -6 + 12.0f * static_cast<float>(i % 8) / 8;
        const float z = static_cast<float>(i / 8) * 2;
        inkhold::UnitManager::Instance().CreateUnit(false, inkhold::UnitType::Knight,
                                                    {x, 0, -8 + z}, {0, 0, 1}, 1);
        inkhold::UnitManager::Instance().CreateUnit(true, inkhold::UnitType::Archer, {x, 0, 2 + z},
                                                    {0, 0, -1}, 1);
    }
    Step(2);

    // The game stands still from here: only the renderers draw.
    std::unique_ptr<engine::gl::GlRenderer> fresh = engine::gl::GlRenderer::Create();
    ASSERT_NE(fresh, nullptr);
    std::vector<engine::RgbaImage> firstFrames;
    for (int frame = 0; frame < 3; ++frame) {
        fresh->RenderFrame();
        EXPECT_EQ(fresh->LastFrameStats().glErrors, 0) << "frame " << frame;
        firstFrames.push_back(fresh->ReadFramebuffer());
    }
    for (int frame = 0; frame < 30; ++frame) {
        fresh->RenderFrame();
    }
    const engine::RgbaImage later = fresh->ReadFramebuffer();
    ASSERT_GT(later.pixels.size(), 0u);
    for (size_t frame = 0; frame < firstFrames.size(); ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ASSERT_EQ(firstFrames[frame].pixels.size(), later.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < later.pixels.size(); ++i) {
            differing += firstFrames[frame].pixels[i] != later.pixels[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u);
    }
}

TEST_F(FirstFrames, TheMainScreenLooksTheSameWithItsSpritesDrawnAheadAndDrawsNoneOfThemItself) {
    // The real start: the entry scene opens the main screen once its wait is over.
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    ASSERT_TRUE(StepUntil([] { return IsOpen("MainUI"); }, 5));
    Step(2);

    // The game stands still from here: each fresh renderer draws it from an empty atlas, the
    // second with the screen laid out ahead from its templates, as the entry scene does.
    std::unique_ptr<engine::gl::GlRenderer> plain = engine::gl::GlRenderer::Create();
    ASSERT_NE(plain, nullptr);
    plain->RenderFrame();
    const engine::RgbaImage drawnThen = plain->ReadFramebuffer();
    const int rastersThen = plain->LastFrameStats().spriteRasters;
    plain.reset();
    std::unique_ptr<engine::gl::GlRenderer> ahead = engine::gl::GlRenderer::Create();
    ASSERT_NE(ahead, nullptr);
    ASSERT_TRUE(engine::Ui::PrepareScreen(*engine::Resources::LoadTemplate("Prefabs/UI/UIRoot"),
                                          *engine::Resources::LoadTemplate("Prefabs/UI/MainUI")));
    ahead->RenderFrame();
    const engine::RgbaImage drawnAhead = ahead->ReadFramebuffer();

    // Only the current level's mark, which the game enlarges as it opens the screen, is not
    // foreseen from the templates.
    EXPECT_GE(rastersThen, 7);
    EXPECT_LE(ahead->LastFrameStats().spriteRasters, 1);
    ASSERT_EQ(drawnAhead.pixels.size(), drawnThen.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < drawnThen.pixels.size(); ++i) {
        differing += drawnAhead.pixels[i] != drawnThen.pixels[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

}  // namespace
