// Cameras: projections between screen pixels and the world, the matrices for the renderer, the
// viewport and render target, the main camera, and camera fields in templates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "support/engine_test.h"

namespace {

using engine::Camera;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Each axis is checked on its own, so a failure shows which one is off. The tolerance is absolute:
// for a screen point it means pixels in x and y but world units in z, the distance from the
// camera.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Rendering::Install();  // cameras come with it
        EngineTest::SetUp();
    }
    // The position is set in world space and the angles in local space, which agree here because
    // the new object has no parent. The object owns the camera, so the reference is good until
    // that object is destroyed.
    Camera& MakeCamera(const std::string& name, Vec3 position = {}, Vec3 euler = {}) {
        Object& o = World::Get().CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalEulerAngles(euler);
        return *o.AddComponent<Camera>();
    }
};

// With a 90 degree field of view the half-height of the view equals the distance, since tan 45 is
// 1. On a 1000 by 1000 screen a point at offset 1 and distance 2 therefore lands 1 / 2 * 500 = 250
// pixels from the centre, at 750.
TEST_F(CameraTest, KnownPointsLandWhereALeftHandedYUpViewPutsThem) {
    engine::Screen::SetSize(1000, 1000);
    Camera& camera = MakeCamera("Eye");
    camera.fieldOfView = 90;
    struct Case {
        bool orthographic;
        Vec3 world;
        Vec3 screen;
    };
    // In the orthographic cases 5 units span half the screen, so an offset of -2.5 is 250 pixels
    // below the centre whatever the distance, here 70. The perspective cases divide by the
    // distance: -1 at distance 4 gives 500 - 125 = 375.
    const Case cases[] = {
        {false, {0, 0, 5}, {500, 500, 5}},   {false, {1, 0, 1}, {1000, 500, 1}},
        {false, {0, 1, 2}, {500, 750, 2}},   {false, {-1, -1, 4}, {375, 375, 4}},
        {true, {5, 0, 3}, {1000, 500, 3}},   {true, {0, -2.5f, 70}, {500, 250, 70}},
        {false, {0, 0, -2}, {500, 500, -2}},  // behind: negative distance
    };
    camera.orthographicSize = 5;
    for (const Case& c : cases) {
        camera.orthographic = c.orthographic;
        expectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f);
    }

    // Moved and turned: 10 units behind the origin, then looking back at it from +x.
    camera.orthographic = false;
    // The origin is now 10 units ahead, so one unit to the right covers 1 / 10 * 500 = 50 pixels.
    camera.GetTransform().SetPosition({0, 0, -10});
    expectNear(camera.WorldToScreenPoint({1, 0, 0}), {550, 500, 10}, 1e-2f);
    camera.GetTransform().SetPosition({10, 0, 0});
    // A yaw of -90 turns the view from +z to -x, and the camera's right from +x to +z. That is why
    // the point at z = 1 shows up to the right of the centre, at 550; a right-handed turn would
    // mirror it.
    camera.GetTransform().SetLocalEulerAngles({0, -90, 0});
    expectNear(camera.WorldToScreenPoint({0, 0, 0}), {500, 500, 10}, 1e-2f);
    expectNear(camera.WorldToScreenPoint({0, 0, 1}), {550, 500, 10}, 1e-2f);
}

// Each screen point is taken to the world and back for three unlike cameras: a tilted one with a
// partial viewport, an orthographic one looking straight down, and one that draws into a texture.
// Comparing round trips needs no hand-computed world positions.
TEST_F(CameraTest, ScreenPointsAndRaysInvertWorldToScreen) {
    Camera& tilted = MakeCamera("Tilted", {3, 12, -8}, {50, 20, 0});
    tilted.rect = {0.1f, 0.2f, 0.5f, 0.6f};
    Camera& topDown = MakeCamera("TopDown", {0, 20, 0}, {90, 0, 0});
    topDown.orthographic = true;
    topDown.orthographicSize = 7;
    Camera& toTexture = MakeCamera("Portrait", {0, 1, -3}, {10, 180, 5});
    toTexture.fieldOfView = 35;
    toTexture.nearClipPlane = 0.01f;
    toTexture.targetTexture = std::make_shared<engine::RenderTarget>(
        engine::RenderTargetDesc{200, 100, engine::TextureFormat::RGBA8, 24});

    // The third number is the distance from the camera. It must not be smaller than any camera's
    // near plane, or the point would lie behind the ray's origin and the check on its direction
    // would fail. Some points lie outside a viewport, such as 540, 960 for the 200 by 100 texture:
    // the mapping has to extend past the edges without clamping.
    const Vec3 screenPoints[] = {
        {540, 960, 10}, {120, 400, 3}, {1000, 1800, 25.5f}, {130, 90, 0.5f}, {0, 0, 40}};
    for (Camera* camera : {&tilted, &topDown, &toTexture}) {
        SCOPED_TRACE(camera->Owner().Name());
        for (Vec3 s : screenPoints) {
            Vec3 world = camera->ScreenToWorldPoint(s);
            expectNear(camera->WorldToScreenPoint(world), s, 2e-2f);

            engine::Ray ray = camera->ScreenPointToRay({s.x, s.y});
            EXPECT_NEAR(engine::Length(ray.direction), 1, 1e-5f);
            Vec3 origin = camera->WorldToScreenPoint(ray.origin);
            // The ray starts on the near plane under the pixel, not at the camera's own position,
            // so projecting its origin must give back the same pixel with the near distance as
            // depth.
            expectNear(origin, {s.x, s.y, camera->nearClipPlane}, 2e-2f);
            // The world point lies on the ray, ahead of its origin.
            float along = engine::Dot(world - ray.origin, ray.direction);
            // The small negative allowance covers float rounding for a point that lies almost on
            // the near plane.
            EXPECT_GT(along, -1e-3f);
            expectNear(ray.At(along), world, 2e-3f);
        }
    }
}

// The renderer draws with the matrices while picking uses the screen functions, so both must put a
// point on the same pixel. The view matrix is applied first, hence its place on the right of the
// product.
TEST_F(CameraTest, MatricesAgreeWithTheScreenMapping) {
    Camera& camera = MakeCamera("Eye", {2, 5, -6}, {30, -15, 0});
    camera.rect = {0.25f, 0, 0.5f, 1};
    // The same 50 is written again in the table of planes below; change both together.
    camera.farClipPlane = 50;
    for (bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        engine::Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
        engine::ViewportRect pixels = camera.PixelRect();
        for (Vec3 world : {Vec3{2, 4, 3}, Vec3{-1, 0, 8}, Vec3{5, 2, 0}}) {
            Vec3 ndc = viewProjection.ProjectPoint(world);
            Vec3 screen = camera.WorldToScreenPoint(world);
            // Normalised coordinates run from -1 to 1 across the viewport, not across the screen.
            // A viewport starting at pixel 270 and 540 wide puts 0 at 270 + 0.5 * 540 = 540.
            EXPECT_NEAR(pixels.x + (ndc.x + 1) * 0.5f * pixels.width, screen.x, 1e-2f);
            EXPECT_NEAR(pixels.y + (ndc.y + 1) * 0.5f * pixels.height, screen.y, 1e-2f);
        }
        // Depth runs from -1 at the near plane to 1 at the far plane.
        const std::pair<float, float> planes[] = {{camera.nearClipPlane, -1.0f}, {50.0f, 1.0f}};
        for (auto [distance, depth] : planes) {
            // Every point at one distance lies on a plane parallel to the near plane, so the
            // choice of pixel does not affect the depth.
            Vec3 onPlane = camera.ScreenToWorldPoint({700, 300, distance});
            EXPECT_NEAR(viewProjection.ProjectPoint(onPlane).z, depth, 1e-3f);
        }
    }
}

// The viewport is a fraction of whatever the camera draws to, and the aspect is that of the
// viewport rather than of the whole target. The first half of the test counts on a default screen
// of 1080 by 1920.
TEST_F(CameraTest, ViewportAndAspectFollowTheTargetOrTheScreen) {
    Camera& camera = MakeCamera("Eye");
    camera.rect = {0.5f, 0, 0.5f, 1};
    engine::ViewportRect pixels = camera.PixelRect();
    EXPECT_EQ(pixels, (engine::ViewportRect{540, 0, 540, 1920}));
    EXPECT_FLOAT_EQ(camera.Aspect(), 540.0f / 1920.0f);

    camera.targetTexture = std::make_shared<engine::RenderTarget>(
        engine::RenderTargetDesc{200, 100, engine::TextureFormat::RGBA8, 24}, "Portrait");
    // Half of the texture's 200 pixels starting at 100, and its full height of 100, make a square,
    // hence the aspect of 1 below.
    EXPECT_EQ(camera.PixelRect(), (engine::ViewportRect{100, 0, 100, 100}));
    EXPECT_FLOAT_EQ(camera.Aspect(), 1);
    // The right half of the target: its centre pixel looks straight ahead.
    engine::Ray ray = camera.ScreenPointToRay({150, 50});
    expectNear(ray.direction, {0, 0, 1}, 1e-5f);
}

// The marked camera wins although it was made second and has the lower depth. The list of enabled
// cameras goes by depth, lowest first, so -1 comes before 5 regardless of the order of creation.
TEST_F(CameraTest, MainIsTheMarkedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& overlay = MakeCamera("Overlay");
    overlay.depth = 5;
    Camera& scene = MakeCamera("Main Camera");
    scene.isMain = true;
    scene.depth = -1;
    EXPECT_EQ(Camera::Main(), &scene);
    EXPECT_THAT(Camera::AllEnabled(), testing::ElementsAre(&scene, &overlay));

    // Disabling the component and deactivating its object are separate switches. Either one takes
    // the camera out of the choice at once, without a frame in between, and switching it back
    // restores it.
    scene.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &overlay);
    scene.SetEnabled(true);
    scene.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), &overlay);
    EXPECT_THAT(Camera::AllEnabled(), testing::ElementsAre(&overlay));
    scene.Owner().SetActive(true);
    EXPECT_EQ(Camera::Main(), &scene);

    scene.Owner().Destroy();
    EXPECT_EQ(Camera::Main(), &overlay);  // on its way out already
    Step();
    overlay.Owner().Destroy();
    Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

// Fields are read by member name, with enums and layers given as names, the colour as hex digits
// and the rectangle as x, y, width, height. The checks run on an instance, so they cover both the
// reading and the copying of each value.
TEST_F(CameraTest, TemplateFieldsByMemberName) {
    WriteAsset("Resources/Cameras/Minimap.json", R"({
      "name": "Minimap",
      "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 12,
                      "nearClipPlane": 1, "farClipPlane": 80, "depth": 3, "fieldOfView": 40,
                      "clearFlags": "DepthOnly", "backgroundColor": "#336699",
                      "cullingMask": ["Ground", "Player"], "rect": [0.7, 0.7, 0.3, 0.3],
                      "isMain": true}]})");
    WriteAsset("Resources/Cameras/Broken.json", R"({
      "name": "Broken", "components": [{"type": "Camera", "cullingMask": ["Orcs"]}]})");
    const Object* prototype = engine::Resources::LoadTemplate("Cameras/Minimap");
    ASSERT_NE(prototype, nullptr);
    Camera& camera = *engine::Instantiate(*prototype).GetComponent<Camera>();
    EXPECT_TRUE(camera.orthographic);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 12);
    EXPECT_FLOAT_EQ(camera.nearClipPlane, 1);
    EXPECT_FLOAT_EQ(camera.farClipPlane, 80);
    EXPECT_FLOAT_EQ(camera.depth, 3);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 40);
    EXPECT_EQ(camera.clearFlags, engine::CameraClear::DepthOnly);
    // Blue is the last pair of hex digits: 99 is 153, and 153 / 255 is 0.6.
    EXPECT_NEAR(camera.backgroundColor.b, 0x99 / 255.0f, 1e-6f);
    EXPECT_EQ(camera.cullingMask.bits, engine::Layers::Mask({"Ground", "Player"}));
    EXPECT_EQ(camera.rect, (engine::ViewportRect{0.7f, 0.7f, 0.3f, 0.3f}));
    // The template is marked as main too, yet the instance is the one found: a loaded prototype
    // does not count as a camera of the world.
    EXPECT_EQ(Camera::Main(), &camera);

    // One unknown layer name rejects the whole template, so no camera is made with a partly filled
    // mask.
    EXPECT_EQ(engine::Resources::LoadTemplate("Cameras/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("unknown layer \"Orcs\""));
}

}  // namespace
