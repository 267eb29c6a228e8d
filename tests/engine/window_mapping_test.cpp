// From window cursor coordinates to screen pixels, and on through the UI's reference layout and the
// camera's rays, at any window size and pixel density.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/input/window_mapping.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::WindowMetrics;
using engine::WindowToScreenPixels;
namespace ui = testing_support::ui;

// Window size in window units, and how many framebuffer pixels each unit is.
struct Display {
    const char* name;
    Vec2 window;
    float density;
    // The framebuffer is the window scaled by the density, so 600 x 1300 at 1.5 gives 900 x 1950
    // pixels.
    WindowMetrics Metrics() const { return {window, window * density}; }
    // Where the cursor must be for the screen pixel `screen` (the inverse of the mapping).
    Vec2 CursorFor(Vec2 screen) const {
        // Cursor y runs down from the top in window units, while screen y runs up from the bottom
        // in pixels, so y is divided by the density before it is flipped. At 540 x 960 and density
        // 2, pixel (200, 480) becomes (100, 960 - 240) = (100, 720).
        return {screen.x / density, window.y - screen.y / density};
    }
};

// Window times density is a whole number of pixels in each row, so the casts to int for
// Screen::SetSize below lose nothing.
const Display kDisplays[] = {
    {"phone-sized window", {540, 960}, 1},
    {"the same on a high-density screen", {540, 960}, 2},
    {"a tall window at 1.5", {600, 1300}, 1.5f},
    {"landscape", {1280, 720}, 1},
    {"tiny", {90, 160}, 3},
};

TEST(WindowMapping, CornersAndCentreLandOnTheFramebuffer) {
    for (const Display& display : kDisplays) {
        SCOPED_TRACE(display.name);
        WindowMetrics metrics = display.Metrics();
        Vec2 fb = metrics.framebufferSize;
        // The corners are compared exactly: cursor y 0 has to give the full framebuffer height,
        // and the full window height has to give 0.
        EXPECT_EQ(WindowToScreenPixels({0, 0}, metrics), (Vec2{0, fb.y}));  // top-left
        EXPECT_EQ(WindowToScreenPixels({display.window.x, display.window.y}, metrics),
                  (Vec2{fb.x, 0}));  // bottom-right
        Vec2 centre = WindowToScreenPixels(display.window * 0.5f, metrics);
        EXPECT_FLOAT_EQ(centre.x, fb.x / 2);
        EXPECT_FLOAT_EQ(centre.y, fb.y / 2);
    }
    // A window without a size must give exactly the origin. A NaN from dividing zero by zero would
    // fail this comparison.
    EXPECT_EQ(WindowToScreenPixels({10, 10}, {{0, 0}, {0, 0}}), (Vec2{0, 0}));
}

class WindowPointerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Physics::Install();
        engine::Ui::Install();
        EngineTest::SetUp();
    }
};

// The click count runs on through all displays, so each round compares it with the value taken
// just before its own press.
TEST_F(WindowPointerTest, ACursorOnAButtonOfTheReferenceLayoutClicksIt) {
    engine::Object& canvas = ui::MakeCanvas();
    // Near the bottom-right of the 1080 x 1920 layout, so that a wrong scale or flip misses it.
    engine::Object& button = ui::MakeRect("Button", canvas, {300, -700}, {160, 120});
    button.AddComponent<engine::Image>();
    int clicks = 0;
    button.AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    for (const Display& display : kDisplays) {
        SCOPED_TRACE(display.name);
        WindowMetrics metrics = display.Metrics();
        // The size comes before the button's position is read, because that position depends on
        // the canvas scale. At 540 x 960 the scale is 0.5, and the centre (840, 260) of the layout
        // lies at pixel (420, 130).
        engine::Screen::SetSize(static_cast<int>(metrics.framebufferSize.x),
                                static_cast<int>(metrics.framebufferSize.y));
        Step();
        Vec2 cursor = display.CursorFor(ui::PointOf(button));
        int before = clicks;
        // Press and release each get a frame of their own, at the same pixel, as a real click
        // would.
        engine::Pointer::QueuePress(WindowToScreenPixels(cursor, metrics));
        Step();
        engine::Pointer::QueueRelease(WindowToScreenPixels(cursor, metrics));
        Step();
        EXPECT_EQ(clicks, before + 1);
        // A cursor just outside the button's edge in the window misses it.
        Vec2 outside = display.CursorFor(
            button.GetComponent<engine::RectTransform>()->ScreenRect().max + Vec2{2, 2});
        // The offset is 2 screen pixels past the top-right corner, whatever the density. At 540 x
        // 960 and density 1 the corner is (460, 160), so the cursor stands at (462, 960 - 162) =
        // (462, 798).
        engine::Pointer::QueuePress(WindowToScreenPixels(outside, metrics));
        Step();
        engine::Pointer::QueueRelease(WindowToScreenPixels(outside, metrics));
        Step();
        EXPECT_EQ(clicks, before + 1);
    }
}

TEST_F(WindowPointerTest, ACursorOverAGroundPointCastsARayThatHitsIt) {
    engine::Object& ground = engine::World::Get().CreateObject("Ground");
    auto* box = ground.AddComponent<engine::BoxCollider>();
    // Half the height below zero puts the top face at y = 0, the plane the targets lie in. The box
    // reaches 20 to each side, so the rays to the targets end on it.
    box->center = {0, -0.5f, 0};
    box->size = {40, 1, 40};
    engine::Object& eye = engine::World::Get().CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 19, -16.5f});
    eye.GetTransform().SetLocalEulerAngles({52, 0, 0});
    engine::Camera& camera = *eye.AddComponent<engine::Camera>();
    // Two targets lie off the centre in both x and z, so that a mirrored axis or a wrong scale
    // moves the hit.
    const Vec3 targets[] = {{0, 0, 0}, {-6, 0, -8}, {5.5f, 0, 10}};
    for (const Display& display : kDisplays) {
        SCOPED_TRACE(display.name);
        WindowMetrics metrics = display.Metrics();
        engine::Screen::SetSize(static_cast<int>(metrics.framebufferSize.x),
                                static_cast<int>(metrics.framebufferSize.y));
        for (Vec3 target : targets) {
            // The point goes from world to pixel to cursor and back to a pixel before the ray is
            // cast. Only x and y are carried on; the ray finds the depth again.
            Vec3 onScreen = camera.WorldToScreenPoint(target);
            Vec2 cursor = display.CursorFor({onScreen.x, onScreen.y});
            auto hit = engine::Physics::Raycast(
                camera.ScreenPointToRay(WindowToScreenPixels(cursor, metrics)));
            // Fatal, because the hit is dereferenced next.
            ASSERT_TRUE(hit.has_value());
            EXPECT_NEAR(hit->point.x, target.x, 0.01f);
            EXPECT_NEAR(hit->point.z, target.z, 0.01f);
        }
    }
}

}  // namespace
