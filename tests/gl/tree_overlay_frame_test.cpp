// The scene tree overlay drawn by the GL renderer over a real screen: its panel and text cover the
// half away from the pointer, and the other half is drawn as it was without it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/scene/scenes.h"
#include "engine/ui/tree_overlay.h"
#include "gl/gl_game_test.h"
#include "support/ui_driver.h"

namespace {

class TreeOverlayFrame : public testing_support::GlGameTest {};

float brightness(engine::Color c) {
    return (c.r + c.g + c.b) / 3;
}

TEST_F(TreeOverlayFrame, ThePanelCoversTheHalfAwayFromThePointerAndTheRestIsAsBefore) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    ASSERT_TRUE(StepUntil([] { return IsOpen("MainUI"); }, 5));
    engine::Object* start = engine::World::Get().Find("UIRoot");
    ASSERT_NE(start, nullptr);
    const engine::Vec2 button =
        testing_support::ui::PointOf(*testing_support::ui::Find(*start, "MainUI/StartGameBtn"));
    ASSERT_LT(button.y, 480) << "the start button sits in the bottom half";

    Renderer().RenderFrame();
    const engine::RgbaImage without = Renderer().ReadFramebuffer();
    engine::TreeOverlay overlay;
    overlay.Toggle();
    overlay.FollowPoint(button);
    Renderer().SetOverlay([&](std::vector<engine::UiDrawItem>& items, int width, int height) {
        overlay.AddDrawItems(items, width, height);
    });
    Renderer().RenderFrame();
    const engine::RgbaImage with = Renderer().ReadFramebuffer();
    Renderer().SetOverlay(nullptr);

    int dark = 0;
    int lit = 0;  // the panel's text
    int changedBelow = 0;
    for (int y = 0; y < 960; y += 4) {
        for (int x = 0; x < 540; x += 4) {
            const engine::Color now = PixelAt(with, x, y);
            if (y >= 480) {
                dark += brightness(now) < 0.15f ? 1 : 0;
                lit += brightness(now) > 0.5f ? 1 : 0;
            } else if (now != PixelAt(without, x, y)) {
                ++changedBelow;  // the outline round the button, no more
            }
        }
    }
    const int samples = (480 / 4) * (540 / 4);
    EXPECT_GT(dark, samples * 3 / 4);
    EXPECT_GT(lit, 20);
    EXPECT_LT(changedBelow, samples / 50);
    EXPECT_GT(changedBelow, 0) << "the button is outlined";
    EXPECT_TRUE(overlay.Covers({270, 700}));
}

}  // namespace
