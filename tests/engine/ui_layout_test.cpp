// UI rectangles: canvas scaling, anchors and pivots, stretching, re-parenting, layout groups and
// content size fitters.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::RectTransform;
using engine::UiRect;
using engine::Vec2;
using testing_support::ui::MakeCanvas;
using testing_support::ui::MakeRect;

// Builds small trees of rectangles, sets anchors, scales or layout components, and compares the
// resulting positions with hand-computed ones. Geometry questions such as ScreenRect are answered
// straight after a change, whereas layout groups and fitters take effect when Ui::UpdateLayout or
// a Step runs, so tests call one of these before reading positions. Screen and canvas coordinates
// have y up; the layout tests convert to offsets from the parent's top-left corner, which read in
// the order children are placed. Each test creates its own root canvas, at scale 1 on the default
// 1080x1920 screen.
class UiLayoutTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Ui::Install();
        EngineTest::SetUp();
    }
    // The object must have a RectTransform, as those from MakeRect do; the result is dereferenced
    // without a check.
    static RectTransform& Rect(Object& o) { return *o.GetComponent<RectTransform>(); }
    // The child's top-left corner from its parent's top-left corner, canvas units, y down.
    static Vec2 TopLeftIn(Object& child, Object& parent) {
        // Both rectangles are taken in canvas space, where y points up, so the top edge is max.y
        // and the vertical offset is parent minus child.
        UiRect c = Rect(child).CanvasRect();
        UiRect p = Rect(parent).CanvasRect();
        return {c.min.x - p.min.x, p.max.y - c.max.y};
    }
};

// For values that pass through scaling or rotation, where exact float comparison would be too
// strict. A failure is reported at these lines, so callers in loops add a trace to show which case
// it was.
void ExpectRectNear(const UiRect& actual, const UiRect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

void ExpectVecNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(UiLayoutTest, HelloCanvas) {
    Object& canvas = MakeCanvas();
    Object& play = MakeRect("Play", canvas, {0, -200}, {300, 120});
    EXPECT_FLOAT_EQ(canvas.GetComponent<engine::Canvas>()->ScaleFactor(), 1.0f);
    // The anchors are at the parent's centre, so the middle is (540, 960 - 200) = (540, 760), with
    // 150 to each side and 60 above and below.
    EXPECT_EQ(Rect(play).ScreenRect(), (UiRect{{390, 700}, {690, 820}}));
    EXPECT_EQ(Rect(play).Size(), Vec2(300, 120));
}

TEST_F(UiLayoutTest, RootCanvasScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio and 1 the height ratio: 2160x1920 gives 2160 / 1080 = 2 or
    // 1920 / 1920 = 1. At 0.5 the ratios 2 and 0.5 of 2160x960 must give 1, which is their
    // geometric mean; a plain average would give 1.25.
    const Case cases[] = {
        {1080, 1920, 0, 1},        {540, 960, 0, 0.5f},
        {1440, 2560, 0, 4.0f / 3}, {750, 1334, 0, 750.0f / 1080},
        {2160, 1920, 0, 2},        {2160, 1920, 1, 1},
        {2160, 960, 0.5f, 1},      {1080, 2400, 1, 1.25f},
    };
    Object& root = MakeCanvas();
    auto* canvas = root.GetComponent<engine::Canvas>();
    Object& full = MakeRect("Full", root, {}, {});
    // Stretched once, before the loop; it has to follow each new screen size without being set
    // again.
    Rect(full).StretchOverParent();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        engine::Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4);
        Vec2 size = canvas->CanvasSize();
        // The canvas size is the screen measured in canvas units, so multiplying by the scale must
        // lead back to the pixels.
        EXPECT_NEAR(size.x * c.scale, c.width, 1e-2);
        EXPECT_NEAR(size.y * c.scale, c.height, 1e-2);
        ExpectRectNear(Rect(full).ScreenRect(),
                       {{0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)}},
                       1e-2f);
    }
}

TEST_F(UiLayoutTest, StretchedChildMatchesItsParentAtAnyScreenSize) {
    const Vec2 screens[] = {{1080, 1920}, {720, 1280}, {1440, 3040}, {1920, 1080}, {375, 812}};
    Object& root = MakeCanvas();
    root.GetComponent<engine::Canvas>()->matchWidthOrHeight = 0.5f;
    // Deliberately awkward: fractional anchors, an off-centre pivot, a negative size delta and an
    // uneven scale. On a 1080x1920 canvas the width is 0.8 * 1080 - 40 = 824.
    Object& panel = MakeRect("Panel", root, {15, -25}, {-40, 30});
    RectTransform& p = Rect(panel);
    p.anchorMin = {0.1f, 0.2f};
    p.anchorMax = {0.9f, 0.7f};
    p.pivot = {0.3f, 0.8f};
    panel.GetTransform().SetLocalScale({1.5f, 0.75f, 1});
    // The non-zero offset and size are there to be cleared; if StretchOverParent left any of them,
    // the cover would not match the panel.
    Object& cover = MakeRect("Cover", panel, {7, 7}, {9, 9});
    Rect(cover).StretchOverParent();
    Object& inner = MakeRect("Inner", cover, {}, {});
    Rect(inner).StretchOverParent();
    Rect(inner).pivot = {1, 0};  // the pivot does not move a stretched rectangle

    for (Vec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        engine::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        ExpectRectNear(Rect(cover).ScreenRect(), p.ScreenRect());
        ExpectRectNear(Rect(inner).ScreenRect(), p.ScreenRect());
        // Compares sizes in local units as well, since equal screen rectangles alone could hide a
        // wrong size made up for by a scale.
        ExpectVecNear(Rect(cover).Size(), p.Size());
    }
}

TEST_F(UiLayoutTest, AnchorsPivotOffsetsAndScale) {
    Object& root = MakeCanvas();
    Object& panel = MakeRect("Panel", root, {0, 0}, {400, 300});
    // The panel covers (340, 810) to (740, 1110). The anchors span its left half, 200x300, and the
    // delta of -20 leaves 180x280. With the pivot at the bottom left, the offset (10, 10) moves
    // that corner to (350, 820).
    Object& left = MakeRect("Left", panel, {10, 10}, {-20, -20});
    RectTransform& r = Rect(left);
    r.anchorMin = {0, 0};
    r.anchorMax = {0.5f, 1};
    r.pivot = {0, 0};
    EXPECT_EQ(r.LocalRect(), (UiRect{{0, 0}, {180, 280}}));
    EXPECT_EQ(r.CanvasRect(), (UiRect{{350, 820}, {530, 1100}}));

    // Scaling happens about the pivot and leaves the rectangle's own units alone.
    left.GetTransform().SetLocalScale({2, 0.5f, 1});
    EXPECT_EQ(r.CanvasRect(), (UiRect{{350, 820}, {710, 960}}));
    EXPECT_EQ(r.LocalRect(), (UiRect{{0, 0}, {180, 280}}));
    // The inverse mapping divides the scale out again: 360 / 2 = 180 and 140 / 0.5 = 280 from the
    // pivot.
    ExpectVecNear(r.ScreenToLocal({710, 960}), {180, 280});

    // Setting a size changes the delta and leaves the anchors alone: 100 - 200 = -100 and 50 - 300
    // = -250, measured against the anchored span.
    r.SetSize({100, 50});
    EXPECT_EQ(r.anchorMax, Vec2(0.5f, 1));
    EXPECT_EQ(r.Size(), Vec2(100, 50));
    EXPECT_EQ(r.sizeDelta, Vec2(-100, -250));
}

TEST_F(UiLayoutTest, ReparentingKeepsTheScreenRectangleOrTheLocalValues) {
    Object& root = MakeCanvas();
    Object& a = MakeRect("A", root, {-300, 0}, {200, 200});
    a.GetTransform().SetLocalScale({2, 2, 1});
    Object& b = MakeRect("B", root, {300, 400}, {100, 100});
    Object& c = MakeRect("C", a, {10, 20}, {50, 40});
    Rect(c).anchorMin = {0, 0};
    Rect(c).anchorMax = {1, 0};
    UiRect before = Rect(c).ScreenRect();
    // Spanning A's bottom edge (200 wide, plus 50), 20 above it, all doubled about A's centre.
    EXPECT_EQ(before, (UiRect{{10, 760}, {510, 840}}));

    // To look the same under the unscaled B, C takes over A's factor of 2 as its own scale. Its
    // anchors stay, so the size delta has to make up for B being 100 wide where A was 200.
    Rect(c).SetParent(&b, engine::Placement::KeepWorld);
    EXPECT_EQ(c.Parent(), &b);
    ExpectRectNear(Rect(c).ScreenRect(), before);
    EXPECT_EQ(Rect(c).anchorMax, Vec2(1, 0));
    EXPECT_FLOAT_EQ(c.GetTransform().LocalScale().x, 2);

    Object& d = MakeRect("D", b, {10, 20}, {50, 40});
    // The opposite mode: the numbers stay and the place on screen changes. The centre becomes 240
    // + 2 * 10 = 260 and 960 + 2 * 20 = 1000, and the size doubles to 100x80.
    Rect(d).SetParent(&a, engine::Placement::KeepLocal);
    EXPECT_EQ(Rect(d).anchoredPosition, Vec2(10, 20));
    // A's centre is at (240, 960) on the screen and A doubles what it holds.
    ExpectRectNear(Rect(d).ScreenRect(), {{210, 960}, {310, 1040}});
}

TEST_F(UiLayoutTest, TurnedObjectsTurnTheirRectangleAndChildren) {
    Object& root = MakeCanvas();
    Object& spinner = MakeRect("Spinner", root, {}, {200, 100});
    spinner.AddComponent<engine::Image>();
    spinner.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // For a turned object the screen rectangle is the upright box around it; a quarter turn swaps
    // the width of 200 and the height of 100.
    ExpectRectNear(Rect(spinner).ScreenRect(), {{490, 860}, {590, 1060}});
    // Hit testing follows the rotation too: 80 above the centre is now inside, since the long side
    // stands upright.
    EXPECT_EQ(engine::Ui::GraphicAt({540, 960 + 80}), spinner.GetComponent<engine::Image>());
    EXPECT_EQ(engine::Ui::GraphicAt({540 + 80, 960}), nullptr);  // inside it before it turned

    Object& tip = MakeRect("Tip", spinner, {50, 0}, {10, 10});
    // The offset (50, 0) turns with the parent and points up, so the tip sits 50 above the
    // spinner's centre.
    ExpectVecNear(Rect(tip).ScreenPosition(), {540, 1010});
    Rect(tip).SetScreenPosition({600, 900});
    ExpectVecNear(Rect(tip).ScreenPosition(), {600, 900});
    // The move is (60, -60) from the spinner's centre on screen; turned back by 90 degrees into
    // the parent's axes it becomes (-60, -60).
    ExpectVecNear(Rect(tip).anchoredPosition, {-60, -60});

    UiRect before = Rect(tip).ScreenRect();
    Rect(tip).SetParent(&root, engine::Placement::KeepWorld);
    ExpectVecNear(Rect(tip).ScreenPosition(), {600, 900});
    ExpectRectNear(Rect(tip).ScreenRect(), before);
    // The root is not turned, so the tip has to carry the 90 degrees itself to keep its look.
    EXPECT_NEAR(tip.GetTransform().LocalEulerAngles().z, 90, 1e-3);
}

TEST_F(UiLayoutTest, RowAndColumnPlaceActiveChildrenWithSpacingAndPadding) {
    Object& root = MakeCanvas();
    Object& row = MakeRect("Row", root, {}, {600, 200});
    auto* h = row.AddComponent<engine::HorizontalLayoutGroup>();
    // The four values are left, right, top and bottom. That gives the first child its offset of
    // (10, 20) and leaves 600 - 20 = 580 by 200 - 20 = 180 inside.
    h->padding = {10, 10, 20, 0};
    h->spacing = 5;
    // The far-off position shows that the group overwrites whatever offset a child had.
    Object& a = MakeRect("a", row, {999, 999}, {100, 50});
    Object& hidden = MakeRect("hidden", row, {}, {80, 80});
    hidden.SetActive(false);
    Object& c = MakeRect("c", row, {}, {60, 70});
    engine::Ui::UpdateLayout();
    EXPECT_EQ(TopLeftIn(a, row), Vec2(10, 20));
    // The inactive child takes up neither width nor a gap: 10 + 100 + 5 = 115. Counting it would
    // give 200.
    EXPECT_EQ(TopLeftIn(c, row), Vec2(115, 20));
    EXPECT_EQ(Rect(c).Size(), Vec2(60, 70));

    h->childAlignment = engine::Alignment::BottomRight;
    // Stretching works across the row, not along it: heights become 180 while widths stay, so the
    // bottom alignment has no slack left to use.
    h->stretchChildren = true;
    engine::Ui::UpdateLayout();
    // Inner space 580 x 180; the block is 165 wide and every child 180 high.
    EXPECT_EQ(TopLeftIn(a, row), Vec2(10 + 415, 20));
    EXPECT_EQ(Rect(c).Size(), Vec2(60, 180));

    Object& column = MakeRect("Column", root, {}, {300, 500});
    auto* v = column.AddComponent<engine::VerticalLayoutGroup>();
    v->padding.top = 5;
    v->spacing = 10;
    v->childAlignment = engine::Alignment::Center;
    Object& top = MakeRect("top", column, {}, {100, 50});
    Object& bottom = MakeRect("bottom", column, {}, {60, 70});
    engine::Ui::UpdateLayout();
    // Inner height 495, block 130: (495 - 130) / 2 below the padding.
    EXPECT_EQ(TopLeftIn(top, column), Vec2(100, 187.5f));
    EXPECT_EQ(TopLeftIn(bottom, column), Vec2(120, 247.5f));
}

TEST_F(UiLayoutTest, GridFillsCellsFromItsStartCorner) {
    Object& root = MakeCanvas();
    Object& grid = MakeRect("Grid", root, {}, {300, 400});
    auto* g = grid.AddComponent<engine::GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {0, 10};
    g->padding.top = 5;
    std::vector<Object*> items;
    for (int i = 0; i < 7; ++i) {
        items.push_back(&MakeRect("item", grid, {}, {10, 10}));
    }
    engine::Ui::UpdateLayout();
    // Three cells of 100 fill the width of 300 exactly, so an exact fit must count and not be lost
    // to rounding.
    EXPECT_EQ(g->ColumnsThatFit({300, 400}), 3);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // The column is i % 3 and the row is i / 3 in whole numbers; a row advances by 80 + 10 =
        // 90 below the top padding of 5.
        EXPECT_EQ(TopLeftIn(*items[i], grid), Vec2(100.0f * (i % 3), 5 + 90.0f * (i / 3)));
        EXPECT_EQ(Rect(*items[i]).Size(), Vec2(100, 80));
    }
    // The item lists size their content from this: 3 rows of 80 with 2 gaps of 10 and the padding.
    EXPECT_EQ(engine::Ui::PreferredSize(grid, {300, 400}).y, 5 + 80 * 3 + 10 * 2);

    g->constraint = engine::GridConstraint::FixedColumnCount;
    g->constraintCount = 2;
    g->startCorner = engine::GridCorner::BottomRight;
    engine::Ui::UpdateLayout();
    // Two columns and four rows used; the first child takes the bottom-right cell.
    EXPECT_EQ(TopLeftIn(*items[0], grid), Vec2(100, 5 + 90 * 3));
    EXPECT_EQ(TopLeftIn(*items[1], grid), Vec2(0, 5 + 90 * 3));
    EXPECT_EQ(TopLeftIn(*items[2], grid), Vec2(100, 5 + 90 * 2));

    g->startAxis = engine::GridAxis::Vertical;
    g->startCorner = engine::GridCorner::TopLeft;
    g->constraint = engine::GridConstraint::FixedRowCount;
    g->constraintCount = 3;
    engine::Ui::UpdateLayout();
    // Filling downwards with three rows, the second child goes below the first and the fourth
    // opens the next column.
    EXPECT_EQ(TopLeftIn(*items[1], grid), Vec2(0, 5 + 90));
    EXPECT_EQ(TopLeftIn(*items[3], grid), Vec2(100, 5));
}

TEST_F(UiLayoutTest, SwitchedOffLayoutGroupLeavesChildrenWhereTheyWere) {
    Object& root = MakeCanvas();
    Object& row = MakeRect("Row", root, {}, {600, 200});
    auto* h = row.AddComponent<engine::HorizontalLayoutGroup>();
    h->spacing = 5;
    Object& a = MakeRect("a", row, {}, {100, 50});
    Object& b = MakeRect("b", row, {}, {100, 50});
    Step();
    ASSERT_EQ(TopLeftIn(b, row), Vec2(105, 0));

    h->SetEnabled(false);
    // Changed while the group is off, so it must have no effect until the group is switched on
    // again.
    h->spacing = 50;
    // The offset has y up, so subtracting 30 moves the child down and shows as +30 from the top.
    Rect(b).anchoredPosition.y -= 30;  // placed by hand, as the game does under a frozen grid
    Object& late = MakeRect("late", row, {}, {10, 10});
    Step();
    EXPECT_EQ(TopLeftIn(a, row), Vec2(0, 0));
    EXPECT_EQ(TopLeftIn(b, row), Vec2(105, 30));
    // Still the centre anchors it was made with, which shows that a disabled group does not touch
    // children added later either.
    EXPECT_EQ(Rect(late).anchorMin, Vec2(0.5f, 0.5f));

    h->SetEnabled(true);
    Step();
    // Switching on applies the stored spacing of 50 and discards the manual shift: 100 + 50 = 150,
    // then 150 + 100 + 50 = 300 for the late child.
    EXPECT_EQ(TopLeftIn(b, row), Vec2(150, 0));
    EXPECT_EQ(TopLeftIn(late, row), Vec2(300, 0));
}

TEST_F(UiLayoutTest, ContentSizeFitterSizesToChildrenOrText) {
    Object& root = MakeCanvas();
    Object& list = MakeRect("List", root, {}, {400, 10});
    auto* v = list.AddComponent<engine::VerticalLayoutGroup>();
    v->padding = {0, 0, 5, 5};
    v->spacing = 10;
    auto* fit = list.AddComponent<engine::ContentSizeFitter>();
    fit->verticalFit = engine::FitMode::PreferredSize;
    MakeRect("one", list, {}, {100, 50});
    Object& two = MakeRect("two", list, {}, {100, 70});
    engine::Ui::UpdateLayout();
    // The height is 5 + 50 + 10 + 70 + 5 = 140. The horizontal fit was left alone, so the width
    // stays 400.
    EXPECT_EQ(Rect(list).Size(), Vec2(400, 140));
    EXPECT_EQ(TopLeftIn(two, list), Vec2(0, 65));

    Object& label = MakeRect("Label", list, {}, {20, 20});
    auto* text = label.AddComponent<engine::Text>();
    text->text = "Victory\nReward x2";
    auto* labelFit = label.AddComponent<engine::ContentSizeFitter>();
    labelFit->horizontalFit = engine::FitMode::PreferredSize;
    labelFit->verticalFit = engine::FitMode::PreferredSize;
    // One call has to settle both levels: the label's size comes from its text, and the list's
    // height from the label. The label's width must also be known before its height, because
    // wrapping at the initial 20 units would make it too tall.
    engine::Ui::UpdateLayout();
    // Read after the update, so the height is measured at the fitted width.
    Vec2 wanted{text->PreferredWidth(), text->PreferredHeight()};
    EXPECT_GT(wanted.x, 100);
    ExpectVecNear(Rect(label).Size(), wanted);
    // The list grew by the fitted label and one more gap.
    EXPECT_NEAR(Rect(list).Size().y, 140 + 10 + wanted.y, 1e-3);
}

}  // namespace
