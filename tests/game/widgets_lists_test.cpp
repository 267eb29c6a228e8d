// The item lists: reuse of cleared children, the content sizes of rows, columns and grids, the
// rightward grid's queued adds, and the description panel of the downward grid, driven through
// its demo with real clicks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/widgets/auto_scroll.h"
#include "game/widgets/horizontal_grid_list.h"
#include "game/widgets/horizontal_list.h"
#include "game/widgets/new_behaviour_script.h"
#include "game/widgets/vertical_grid_list.h"
#include "game/widgets/vertical_grid_list_with_desc.h"
#include "game/widgets/vertical_list.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::RectTransform;
using engine::Vec2;
using inkhold::ListItemCallBack;
using testing::ElementsAre;
using testing::ElementsAreArray;
namespace ui = testing_support::ui;

// Supplies the content rectangles, item templates and fill callback that the list tests share. A
// list is built by adding its component and pointing its Content at a layout group from
// MakeContent.
class ListsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        canvas_ = &ui::MakeCanvas();
    }

    // A content rectangle with a layout group of type G, centred on the canvas.
    template <typename G>
    G& MakeContent(const std::string& name, Vec2 size) {
        Object& content = ui::MakeRect(name, *canvas_, {}, size);
        // Returns the layout group, since the lists take that as their Content; the rectangle
        // itself is reached through Owner().
        return *content.AddComponent<G>();
    }
    // An item template (a live object away from every content) with a graphic to click.
    Object& MakeTemplate(const std::string& name, Vec2 size) {
        Object& item = ui::MakeRect(name, *canvas_, {0, -800}, size);
        item.AddComponent<engine::Image>();
        return item;
    }
    // Names each new copy "item<param>" and writes the name of every child it fills to `filled`.
    ListItemCallBack Naming() {
        return [this](Object& item, const std::any& param) {
            // A fresh copy still ends in "(Clone)" and gets its name from the parameter. A reused
            // child keeps its first name, so a fill with 5 that records "item0" proves the reuse.
            if (item.Name().ends_with("(Clone)")) {
                // any_cast to a value throws on another type, so adds that use this callback must
                // pass an int.
                item.SetName("item" + std::to_string(std::any_cast<int>(param)));
            }
            filled.push_back(item.Name());
        };
    }
    static RectTransform& Rect(const Object& o) { return *o.GetComponent<RectTransform>(); }
    // Names in sibling order, which is the order in which the layout groups place the children.
    static std::vector<std::string> ChildNames(const Object& parent) {
        std::vector<std::string> names;
        for (const Object* child : parent.GetTransform().Children()) {
            names.push_back(child->Name());
        }
        return names;
    }
    Object& Canvas() { return *canvas_; }

    std::vector<std::string> filled;

private:
    Object* canvas_ = nullptr;
};

// Runs the same three rounds over six lists: five adds and a clear, three adds that must reuse,
// then three more of which the last has nothing left to reuse.
TEST_F(ListsTest, ClearedChildrenAreReusedInDisplayOrderBeforeAnyNewCopy) {
    const Object& item = MakeTemplate("Item", {100, 80});
    struct Case {
        std::string list;
        Object* content;
        std::function<void(int)> add;  // an add that shows the child (a resize where needed)
        std::function<void()> clear;
        bool reusedActive;  // whether the add switches a reused child back on
    };
    auto& row = MakeContent<engine::HorizontalLayoutGroup>("Row", {600, 100});
    auto& horizontal = *row.Owner().AddComponent<inkhold::HorizontalList>();
    horizontal.Content = &row;
    auto& column = MakeContent<engine::VerticalLayoutGroup>("Column", {300, 600});
    auto& vertical = *column.Owner().AddComponent<inkhold::VerticalList>();
    vertical.Content = &column;
    auto& rightGrid = MakeContent<engine::GridLayoutGroup>("RightGrid", {600, 265});
    auto& horizontalGrid = *rightGrid.Owner().AddComponent<inkhold::HorizontalGridList>();
    horizontalGrid.Content = &rightGrid;
    auto& downGrid = MakeContent<engine::GridLayoutGroup>("DownGrid", {300, 600});
    auto& verticalGrid = *downGrid.Owner().AddComponent<inkhold::VerticalGridList>();
    verticalGrid.Content = &downGrid;
    auto& descGrid = MakeContent<engine::GridLayoutGroup>("DescGrid", {300, 600});
    auto& withDesc = *descGrid.Owner().AddComponent<inkhold::VerticalGridListWithDesc>();
    withDesc.Content = &descGrid;
    auto& tickerColumn = MakeContent<engine::VerticalLayoutGroup>("Ticker", {300, 600});
    Object& tickerHolder = ui::MakeRect("TickerHolder", Canvas(), {}, {10, 10});
    // The holder is inactive while the component is added, so that Content is set before
    // AutoScroll first becomes active. It is also a separate object from the content, unlike the
    // other lists here.
    tickerHolder.SetActive(false);
    auto& ticker = *tickerHolder.AddComponent<inkhold::AutoScroll>();
    ticker.Content = &tickerColumn;
    tickerHolder.SetActive(true);

    // The lambdas capture the lists and the template by reference, which works because those
    // outlive the loop below.
    const std::vector<Case> cases = {
        {"HorizontalList", &row.Owner(),
         [&](int n) { horizontal.AddChildWithOutResizeContent(item, Naming(), n); },
         [&] { horizontal.ClearChilds(); }, true},
        {"VerticalList.AddChild", &column.Owner(),
         [&](int n) { vertical.AddChild(item, Naming(), n); }, [&] { vertical.ClearChilds(); },
         true},
        {"HorizontalGridList", &rightGrid.Owner(),
         [&](int n) {
             // This list just queues its adds, so the resize follows at once to make the child
             // appear like in the other cases.
             horizontalGrid.AddChildWithoutResizeContent(item, Naming(), n);
             horizontalGrid.ResizeContent();
         },
         [&] { horizontalGrid.ClearChild(); }, true},
        {"VerticalGridList.AddChild", &downGrid.Owner(),
         [&](int n) { verticalGrid.AddChild(item, Naming(), n); },
         [&] { verticalGrid.ClearChild(); }, false},
        {"VerticalGridListWithDesc", &descGrid.Owner(),
         [&](int n) { withDesc.AddChildWithoutResizeContent(item, Naming(), n); },
         [&] { withDesc.ClearChild(); }, true},
        {"AutoScroll", &tickerColumn.Owner(),
         [&](int n) { ticker.AddChildWithOutResizeContent(item, Naming(), n); },
         [&] { ticker.ClearChilds(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        filled.clear();
        for (int n = 0; n < 5; ++n) {
            c.add(n);
        }
        c.clear();
        // An ASSERT, because the later rounds make no sense unless the five children are still
        // there.
        ASSERT_EQ(c.content->GetTransform().ChildCount(), 5);  // kept, not destroyed
        for (const Object* child : c.content->GetTransform().Children()) {
            EXPECT_FALSE(child->ActiveSelf()) << child->Name();
        }

        filled.clear();
        // New parameters 5 to 7, so a fresh copy would be recorded as item5 and not be mistaken
        // for a reused one.
        for (int n = 5; n < 8; ++n) {
            c.add(n);
        }
        // The names are those of the first round in display order, and the unchanged child count
        // confirms that nothing was copied.
        EXPECT_THAT(filled, ElementsAre("item0", "item1", "item2"));
        EXPECT_EQ(c.content->GetTransform().ChildCount(), 5);
        // VerticalGridList.AddChild is the case that fills a reused child but leaves it inactive;
        // the others switch it on again.
        EXPECT_EQ(c.content->GetTransform().Find("item0")->ActiveSelf(), c.reusedActive);

        for (int n = 8; n < 11; ++n) {
            c.add(n);
        }
        // 8 and 9 take the remaining item3 and item4. For 10 no cleared child is left, so a sixth
        // child is made and named item10.
        EXPECT_THAT(filled, ElementsAre("item0", "item1", "item2", "item3", "item4", "item10"));
        EXPECT_EQ(c.content->GetTransform().ChildCount(), 6);
    }
}

// Three ways of filling a downward grid must end in the same height, whether the size is worked
// out once at the end or after each add.
TEST_F(ListsTest, DownwardGridsAreAsHighAsTheirRowsAndTheTopPadding) {
    // 300 wide, cells 100 x 80, spacing (0, 10), top padding 5: three columns, so seven children
    // make three rows: 80 x 3 + 10 x 2 + 5 = 265.
    const Object& item = MakeTemplate("Item", {100, 80});
    struct Case {
        std::string list;
        std::function<void(engine::GridLayoutGroup&)> fill;
    };
    const std::vector<Case> cases = {
        {"VerticalGridList, adds then one resize",
         [&](engine::GridLayoutGroup& grid) {
             auto& list = *grid.Owner().AddComponent<inkhold::VerticalGridList>();
             list.Content = &grid;
             for (int n = 0; n < 7; ++n) {
                 // The add without a resize also returns the child it made, which is checked to be
                 // non-null.
                 EXPECT_NE(list.AddChildWithoutResizeContent(item, Naming(), n), nullptr);
             }
             list.ResizeContent();
         }},
        {"VerticalGridList, adds that resize",
         [&](engine::GridLayoutGroup& grid) {
             auto& list = *grid.Owner().AddComponent<inkhold::VerticalGridList>();
             list.Content = &grid;
             for (int n = 0; n < 7; ++n) {
                 list.AddChild(item, Naming(), n);
             }
         }},
        {"VerticalGridListWithDesc",
         [&](engine::GridLayoutGroup& grid) {
             auto& list = *grid.Owner().AddComponent<inkhold::VerticalGridListWithDesc>();
             list.Content = &grid;
             for (int n = 0; n < 7; ++n) {
                 list.AddChildWithoutResizeContent(item, Naming(), n);
             }
             list.ResizeContent();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // A case gets a content rectangle of its own, starting 400 high, so 265 can't be left over
        // from the start or from the case before.
        auto& grid = MakeContent<engine::GridLayoutGroup>(c.list, {300, 400});
        grid.cellSize = {100, 80};
        grid.spacing = {0, 10};
        grid.padding.top = 5;
        grid.padding.bottom = 30;  // only the top padding counts
        c.fill(grid);
        EXPECT_FLOAT_EQ(Rect(grid.Owner()).Size().y, 265);
        EXPECT_FLOAT_EQ(Rect(grid.Owner()).Size().x, 300);

        // The layout puts the last row's bottom edge on the content's bottom edge.
        engine::Ui::UpdateLayout();
        // The seventh child stands alone in the third row.
        const Object& last = *grid.Owner().GetTransform().Child(6);
        // Anchored y is the cell's centre measured down from the top: 5 + 2 x (80 + 10) + 40 =
        // 225. Adding half a cell, 40, gives the bottom edge at 265.
        EXPECT_FLOAT_EQ(-Rect(last).anchoredPosition.y + 40, 265);
        EXPECT_FLOAT_EQ(Rect(last).anchoredPosition.x, 50);  // first column
    }
}

TEST_F(ListsTest, RowsAndColumnsAreAsLongAsTheirItemsAndSpacing) {
    const Object& narrow = MakeTemplate("Narrow", {100, 40});
    const Object& wide = MakeTemplate("Wide", {150, 60});
    const Object& small = MakeTemplate("Small", {50, 80});

    // The starting width of 10 is far from the result, so the row must have been resized; the
    // height of 120 has to stay as it is.
    auto& row = MakeContent<engine::HorizontalLayoutGroup>("Row", {10, 120});
    row.spacing = 10;
    row.padding = {7, 7, 7, 7};  // no padding counts
    auto& horizontal = *row.Owner().AddComponent<inkhold::HorizontalList>();
    horizontal.Content = &row;
    // The list keeps its items together in front of other children, placing each one after the
    // callback has filled it.
    ui::MakeRect("Header", row.Owner(), {}, {30, 30});
    std::vector<int> indexWhenFilled;
    // Records where the child stands at the moment the callback runs, before the list moves it to
    // its final place.
    auto recordIndex = [&](Object& child, const std::any&) {
        indexWhenFilled.push_back(child.GetTransform().SiblingIndex());
    };
    horizontal.AddChildWithOutResizeContent(narrow, recordIndex, 0);
    horizontal.AddChildWithOutResizeContent(wide, recordIndex, 1);
    // The first two adds leave the size alone and this one resizes, taking in the earlier items as
    // well.
    horizontal.AddChild(small, recordIndex, 2);
    // A new copy is appended behind the Header: index 1 at first, then 2 and 3 as earlier items
    // have moved in front of it.
    EXPECT_THAT(indexWhenFilled, ElementsAre(1, 2, 3));
    EXPECT_THAT(ChildNames(row.Owner()),
                ElementsAre("Narrow(Clone)", "Wide(Clone)", "Small(Clone)", "Header"));
    // 100 + 150 + 50 and two gaps of 10 make 320. With the left and right padding of 7 it would be
    // 334.
    EXPECT_EQ(Rect(row.Owner()).Size(), Vec2(100 + 150 + 50 + 10 * 2, 120));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "dddddd:320"), 1);

    auto& column = MakeContent<engine::VerticalLayoutGroup>("Column", {200, 10});
    column.spacing = 5;
    auto& vertical = *column.Owner().AddComponent<inkhold::VerticalList>();
    vertical.Content = &column;
    // The shared parameter 0 gives the three copies the same name, which does no harm because just
    // the size is checked: 180 for the items and 10 for two gaps.
    for (const Object* item : {&narrow, &wide, &small}) {
        vertical.AddChildWithOutResizeContent(*item, Naming(), 0);
    }
    vertical.ResizeContent();
    EXPECT_EQ(Rect(column.Owner()).Size(), Vec2(200, 40 + 60 + 80 + 5 * 2));
}

TEST_F(ListsTest, ResizeByChildMeasuresTheActiveChildrenTheContentHolds) {
    auto& column = MakeContent<engine::VerticalLayoutGroup>("Column", {200, 10});
    column.spacing = 5;
    auto& vertical = *column.Owner().AddComponent<inkhold::VerticalList>();
    vertical.Content = &column;
    // Placed was put into the content without the list, and still counts. Hidden doesn't, neither
    // with its 100 nor with a gap, so the height is 105.
    ui::MakeRect("Placed", column.Owner(), {}, {200, 40});
    ui::MakeRect("Hidden", column.Owner(), {}, {200, 100}).SetActive(false);
    vertical.AddChildWithOutResizeContent(MakeTemplate("Item", {200, 60}), Naming(), 0);
    vertical.ResizeContentByChild();
    EXPECT_EQ(Rect(column.Owner()).Size(), Vec2(200, 40 + 60 + 5));

    auto& row = MakeContent<engine::HorizontalLayoutGroup>("Row", {10, 50});
    row.spacing = 10;
    auto& horizontal = *row.Owner().AddComponent<inkhold::HorizontalList>();
    horizontal.Content = &row;
    ui::MakeRect("A", row.Owner(), {}, {70, 50});
    ui::MakeRect("B", row.Owner(), {}, {30, 50});
    // This list has added nothing itself, so the width of 110 comes wholly from the children found
    // in the content.
    horizontal.ResizeContentByChild();
    EXPECT_EQ(Rect(row.Owner()).Size(), Vec2(70 + 30 + 10, 50));
}

TEST_F(ListsTest, TheRightwardGridShowsItsQueuedAddsOnResize) {
    // 265 high with cells 100 x 80 and spacing 10: three rows fit.
    auto& grid = MakeContent<engine::GridLayoutGroup>("Grid", {10, 265});
    grid.cellSize = {100, 80};
    grid.spacing = {10, 10};
    // Left 5 and right 7 count towards the width. The 20 above and below don't reduce the rows:
    // three need 80 x 3 + 10 x 2 = 260, which fits in 265 but wouldn't in 225.
    grid.padding = {5, 7, 20, 20};
    auto& list = *grid.Owner().AddComponent<inkhold::HorizontalGridList>();
    list.Content = &grid;
    const Object& item = MakeTemplate("Item", {100, 80});

    for (int n = 0; n < 7; ++n) {
        list.AddChildWithoutResizeContent(item, Naming(), n);
    }
    // The adds have made no children so far; the resize takes the queue, creates or reuses the
    // children and sets the width.
    EXPECT_EQ(grid.Owner().GetTransform().ChildCount(), 0);  // only queued
    list.ResizeContent();
    // Three columns: 100 x 3 + 10 x 2 + left 5 + right 7.
    EXPECT_EQ(Rect(grid.Owner()).Size(), Vec2(332, 265));
    EXPECT_THAT(filled, ElementsAre("item0", "item1", "item2", "item3", "item4", "item5", "item6"));

    // Seven reused and two new copies: every queued add is shown, new copies included.
    list.ClearChild();
    filled.clear();
    // Nine adds after a clear of seven children: 7 to 13 go to the reused ones, 14 and 15 to new
    // copies.
    for (int n = 7; n < 16; ++n) {
        list.AddChildWithoutResizeContent(item, Naming(), n);
    }
    list.ResizeContent();
    // Nine children fill three columns of three exactly, so the width is the same as for the seven
    // before.
    EXPECT_EQ(Rect(grid.Owner()).Size(), Vec2(332, 265));
    EXPECT_THAT(filled, ElementsAre("item0", "item1", "item2", "item3", "item4", "item5", "item6",
                                    "item14", "item15"));
    // Reused children and new copies stand in the order in which they were filled.
    EXPECT_THAT(ChildNames(grid.Owner()), ElementsAreArray(filled));
    for (const Object* child : grid.Owner().GetTransform().Children()) {
        EXPECT_TRUE(child->ActiveSelf()) << child->Name();
    }
    // The queue is empty after the first resize, so a second one must not show the same adds
    // again.
    list.ResizeContent();  // nothing queued any more: no column
    EXPECT_EQ(grid.Owner().GetTransform().ChildCount(), 9);
}

// Builds the demo scene but creates no items: the demo component does that itself once frames run,
// so a test has to step before it looks at the grid's children.
class DescriptionDemoTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        // 12 items of 100 x 80 in three columns, spacing (0, 10), top padding 5; the
        // description is 120 high.
        Object& area = ui::MakeRect("Area", Canvas(), {0, 300}, {300, 600});
        Object& content = ui::MakeRect("Content", area, {}, {300, 400});
        // Anchor and pivot at the top centre keep the upper edge in place, so a content that gets
        // higher grows downwards.
        Rect(content).anchorMin = Rect(content).anchorMax = {0.5f, 1};
        Rect(content).pivot = {0.5f, 1};
        grid = content.AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {100, 80};
        grid->spacing = {0, 10};
        grid->padding.top = 5;
        // The description starts outside the content, next to it in the area; the first click
        // moves it in.
        desc = &ui::MakeRect("Desc", area, {0, -500}, {300, 120});
        list = area.AddComponent<inkhold::VerticalGridListWithDesc>();
        list->Content = grid;
        auto* demo = area.AddComponent<inkhold::NewBehaviourScript>();
        // The demo's references are set before the first step, in which it starts to use them.
        demo->List = list;
        demo->Item = &MakeTemplate("Item", {100, 80});
        demo->Desc = desc;
    }
    // The child index equals the item's number as long as the description, once inside the
    // content, stands behind the items.
    Object& Item(int i) const { return *grid->Owner().GetTransform().Child(i); }
    // Each item's anchored y less where the grid put it.
    std::vector<float> Pushed() const {
        std::vector<float> pushed;
        for (int i = 0; i < 12; ++i) {
            // Needs laidOut to hold the twelve positions first. The result is 0 for an item in its
            // place and negative for one pushed down.
            pushed.push_back(Rect(Item(i)).anchoredPosition.y - laidOut[i]);
        }
        return pushed;
    }
    float ContentHeight() const { return Rect(grid->Owner()).Size().y; }

    engine::GridLayoutGroup* grid = nullptr;
    inkhold::VerticalGridListWithDesc* list = nullptr;
    Object* desc = nullptr;
    std::vector<float> laidOut;
};

TEST_F(DescriptionDemoTest, TheDescriptionOpensUnderTheClickedRowAndMovesWithTheClicks) {
    Step();
    ASSERT_EQ(grid->Owner().GetTransform().ChildCount(), 12);
    // Twelve items in three columns make four rows: 320 + 30 + 5 = 355, with no room for the
    // description yet.
    EXPECT_FLOAT_EQ(ContentHeight(), 80 * 4 + 10 * 3 + 5);
    // The description was made with other anchors in mind; being anchored and pivoted at the top
    // centre lets its y be counted down from the content's upper edge.
    EXPECT_EQ(Rect(*desc).anchorMin, Vec2(0.5f, 1));
    EXPECT_EQ(Rect(*desc).pivot, Vec2(0.5f, 1));
    EXPECT_TRUE(grid->IsEnabled());
    // The grid has to stay on long enough to lay the items out. It is still enabled after 0.05
    // seconds and off after a further 0.1.
    StepSeconds(0.05);
    EXPECT_TRUE(grid->IsEnabled());
    StepSeconds(0.1);
    // An ASSERT, because a grid that is still running would put pushed items back and make the
    // positions read next meaningless.
    ASSERT_FALSE(grid->IsEnabled());  // the hand-set positions hold from now on
    for (int i = 0; i < 12; ++i) {
        // Taken after the grid is off and before the first click, so these are the undisturbed
        // positions that Pushed() compares with.
        laidOut.push_back(Rect(Item(i)).anchoredPosition.y);
    }
    // Items move by the height of the description, 120, and down is negative. The content grows by
    // the same amount, from 355 to 475.
    constexpr float kDown = -120;
    constexpr float kHeight = 80 * 4 + 10 * 3 + 5 + 120;

    ui::Click(Item(4));  // row 1: the description opens under it, rows 2 and 3 move down
    EXPECT_EQ(desc->Parent(), &grid->Owner());
    // Item 4 is in row 4 / 3 = 1, so two row steps of 90 lie above the description and its upper
    // edge is at -180.
    EXPECT_EQ(Rect(*desc).anchoredPosition, Vec2(0, -(80 + 10) * 2));
    EXPECT_THAT(Pushed(), ElementsAre(0, 0, 0, 0, 0, 0, kDown, kDown, kDown, kDown, kDown, kDown));
    EXPECT_FLOAT_EQ(ContentHeight(), kHeight);

    ui::Click(Item(7));  // row 2: items 6 to 8 move back up, 9 to 11 stay down
    EXPECT_EQ(Rect(*desc).anchoredPosition, Vec2(0, -(80 + 10) * 3));
    // Pushes don't add up: the rows are measured against their laid-out places, so items 6 to 8
    // return to 0 and 9 to 11 stay at -120 and not -240.
    EXPECT_THAT(Pushed(), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, kDown, kDown, kDown));
    EXPECT_FLOAT_EQ(ContentHeight(), kHeight);

    ui::Click(Item(10));  // the last row: nothing is pushed, the content still grows
    // Row 3 has four steps of 90 above the description's upper edge, giving -360, and no row below
    // it to move.
    EXPECT_EQ(Rect(*desc).anchoredPosition, Vec2(0, -(80 + 10) * 4));
    EXPECT_THAT(Pushed(), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    // The height is still 355 + 120 after the third click, so the room for the description is
    // added once and not once per click.
    EXPECT_FLOAT_EQ(ContentHeight(), kHeight);
}

}  // namespace
