// The one layout rule: the safe area and the control column, canvases fitted to them,
// backgrounds that bleed to the screen's edges, texts that shrink instead of wrapping, and the
// audit that finds what leaves the screen, crosses or wraps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/screen_bleed.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::RectTransform;
using engine::SafeInsets;
using engine::UiRect;
using engine::Vec2;
using testing_support::ui::MakeCanvas;
using testing_support::ui::MakeRect;

constexpr Vec2 kReference{1080, 1920};

TEST(SafeArea, TheColumnIsTheSafeAreaNarrowedToThePortraitShape) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Vec2 screen;
        SafeInsets insets;
        UiRect column;
        float scale;
    } cases[] = {
        {{540, 960}, {}, {{0, 0}, {540, 960}}, 0.5f},
        {{360, 1000}, {}, {{0, 0}, {360, 1000}}, 1 / 3.0f},  // tall: full width, fits by width
        {{960, 540}, {}, {{328.125f, 0}, {631.875f, 540}}, 0.28125f},  // landscape: a column
        {{2560, 1440}, {}, {{875, 0}, {1685, 1440}}, 0.75f},
        // A notch (59 pt) and a home indicator (34 pt) at 3 pixels a point.
        {{1170, 2532}, {0, 177, 0, 102}, {{0, 102}, {1170, 2355}}, 1170 / 1080.0f},
        // The same phone on its side: the notch at the left, the column in the middle.
        {{2532, 1170}, {177, 0, 177, 63}, {{954.65625f, 63}, {1577.34375f, 1170}}, 1107 / 1920.0f},
        // Insets that meet leave nothing; nonsense insets count as none.
        {{400, 800}, {300, 0, 300, 0}, {{200, 0}, {200, 800}}, 1},
        {{540, 960}, {-20, nan, INFINITY, 0}, {{0, 0}, {540, 960}}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UiRect column = engine::Ui::ControlColumn(c.screen, c.insets, kReference);
        EXPECT_NEAR(column.min.x, c.column.min.x, 1e-3);
        EXPECT_NEAR(column.min.y, c.column.min.y, 1e-3);
        EXPECT_NEAR(column.max.x, c.column.max.x, 1e-3);
        EXPECT_NEAR(column.max.y, c.column.max.y, 1e-3);
        EXPECT_NEAR(engine::Ui::FitScale(c.screen, c.insets, kReference), c.scale, 1e-5);
    }
}

class ScreenFitTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Ui::Install();
        EngineTest::SetUp();
    }
    static Object& FittedCanvas() {
        Object& canvas = MakeCanvas();
        canvas.GetComponent<engine::Canvas>()->screenFit = engine::CanvasFit::SafeColumn;
        return canvas;
    }
    static Object& Stretched(const std::string& name, Object& parent) {
        Object& o = MakeRect(name, parent, {}, {});
        o.GetComponent<RectTransform>()->StretchOverParent();
        return o;
    }
    static UiRect ScreenRectOf(Object& o) { return o.GetComponent<RectTransform>()->ScreenRect(); }
    static void ExpectRect(const UiRect& got, const UiRect& want) {
        EXPECT_NEAR(got.min.x, want.min.x, 0.01);
        EXPECT_NEAR(got.min.y, want.min.y, 0.01);
        EXPECT_NEAR(got.max.x, want.max.x, 0.01);
        EXPECT_NEAR(got.max.y, want.max.y, 0.01);
    }
};

// A screen stretched over a fitted canvas is the column; a bleeding background reaches the
// screen's edges while what it holds stays in the column; the layout pass agrees with NodeOf.
TEST_F(ScreenFitTest, ScreensFillTheColumnAndBackgroundsTheScreen) {
    engine::Screen::SetSize(960, 540);
    engine::Ui::SetSafeInsets({0, 40, 0, 20});
    Object& canvas = FittedCanvas();
    Object& screen = Stretched("Screen", canvas);
    Object& top = MakeRect("Top", screen, {0, -50}, {0, 100});
    auto& topRect = *top.GetComponent<RectTransform>();
    topRect.anchorMin = {0, 1};
    topRect.anchorMax = {1, 1};
    top.AddComponent<engine::Image>();
    top.AddComponent<engine::ScreenBleed>()->bottom = false;
    Object& label = Stretched("Label", top);
    label.AddComponent<engine::Text>()->text = "Level 1";

    const float scale = 480 / 1920.0f;
    const UiRect column{{480 - 135, 20}, {480 + 135, 500}};
    EXPECT_NEAR(canvas.GetComponent<engine::Canvas>()->ScaleFactor(), scale, 1e-6);
    ExpectRect(ScreenRectOf(screen), column);
    ExpectRect(ScreenRectOf(top), {{0, 500 - 100 * scale}, {960, 540}});
    ExpectRect(ScreenRectOf(label), {{column.min.x, 500 - 100 * scale}, {column.max.x, 500}});
    for (const engine::Ui::PlacedGraphic& placed : engine::Ui::UpdateLayout()) {
        ExpectRect(placed.screenRect, ScreenRectOf(placed.graphic->Owner()));
    }

    // A canvas that matches the width still covers the whole screen.
    Object& plain = MakeCanvas("Plain");
    ExpectRect(ScreenRectOf(Stretched("Whole", plain)), {{0, 0}, {960, 540}});
}

TEST_F(ScreenFitTest, AShrinkingTextStaysOnOneLineInsideItsBox) {
    Object& canvas = MakeCanvas();
    Object& box = MakeRect("Box", canvas, {}, {200, 80});
    auto& text = *box.AddComponent<engine::Text>();
    text.text = "$2147483647";
    text.fontSize = 60;
    EXPECT_GT(text.LayoutAt(200).lines.size(), 1u);  // a wrapping text breaks it
    EXPECT_EQ(text.DrawScale({200, 80}), 1);
    text.shrinkToFit = true;
    const engine::TextLayout& line = text.LayoutAt(200);
    EXPECT_EQ(line.lines.size(), 1u);
    const float scale = text.DrawScale({200, 80});
    EXPECT_LT(scale, 1);
    EXPECT_NEAR(line.Width() * scale, 200, 0.01);
    text.text = "$5";
    EXPECT_EQ(text.DrawScale({200, 80}), 1);  // what fits keeps its size
}

// One small screen with one fault of each kind, and the things the audit must let be.
TEST_F(ScreenFitTest, TheAuditNamesWhatLeavesTheScreenCrossesOrWraps) {
    engine::Screen::SetSize(1080, 1920);
    engine::Ui::SetSafeInsets({0, 100, 0, 0});
    Object& canvas = MakeCanvas();
    Object& screen = Stretched("Screen", canvas);
    Stretched("Backdrop", screen).AddComponent<engine::Image>();
    screen.GetTransform().Find("Backdrop")->AddComponent<engine::ScreenBleed>();
    auto text = [&](const char* name, Vec2 at, Vec2 size, const char* words) -> Object& {
        Object& o = MakeRect(name, screen, at, size);
        o.AddComponent<engine::Text>()->text = words;
        return o;
    };
    text("Notched", {0, 900}, {300, 80}, "under the notch");
    text("Outside", {700, 0}, {300, 80}, "off");
    text("Wrapping", {0, -300}, {120, 80}, "many words here")
        .GetComponent<engine::Text>()
        ->fontSize = 40;
    Object& a = MakeRect("A", screen, {0, 300}, {300, 120});
    a.AddComponent<engine::Image>();
    a.AddComponent<engine::Button>();
    Object& b = MakeRect("B", screen, {100, 350}, {300, 120});
    b.AddComponent<engine::Image>();
    b.AddComponent<engine::Button>();
    Stretched("Label", a).AddComponent<engine::Text>()->text = "A";  // inside its own button
    text("Empty", {0, 300}, {300, 120}, "");                         // draws nothing

    std::vector<std::string> problems = engine::Ui::AuditLayout();
    auto reported = [&](const std::string& part) {
        int n = 0;
        for (const std::string& p : problems) {
            n += p.find(part) != std::string::npos;
        }
        return n;
    };
    EXPECT_EQ(reported("Screen/Notched [390,1820 300x80] leaves the safe area"), 1);
    EXPECT_EQ(reported("Screen/Outside [1090,920 300x80] leaves the screen"), 1);
    EXPECT_EQ(reported("Screen/Wrapping wraps \"many words here\" onto"), 1);
    EXPECT_EQ(reported("Screen/A [390,1200 300x120] crosses Canvas/Screen/B"), 1);
    EXPECT_EQ(reported("Canvas/Screen/A/Label [390,1200 300x120] crosses Canvas/Screen/B"), 1);
    EXPECT_EQ(reported("Backdrop"), 0);
    EXPECT_EQ(reported("Empty"), 0);
    EXPECT_EQ(problems.size(), 5u) << testing::PrintToString(problems);
}

}  // namespace
