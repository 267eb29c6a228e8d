// The scrollers, pickers and the progress bar: the ticker's pause, slide and recycle, the
// carousel's one-item steps and wrap, the pager's swipes and bounds, the bar's constant-speed
// changes, the text and width sizers, and the gallery's widgets page as shipped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/widgets/auto_scroll.h"
#include "game/widgets/circle_scroll.h"
#include "game/widgets/circle_scroll2.h"
#include "game/widgets/horizontal_size_adjust.h"
#include "game/widgets/proccess_bar.h"
#include "game/widgets/resize_text_content.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
using testing::ElementsAre;
using testing::IsEmpty;
namespace ui = testing_support::ui;

constexpr float kFrame = 1.0f / 60;

class ScrollersTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        canvas_ = &ui::MakeCanvas();
    }
    // Adds T to `holder` while it is inactive, so that `configure` runs before T is created, as
    // it is for a component loaded from a template.
    template <typename T, typename F>
    T& Attach(Object& holder, F configure) {
        const bool active = holder.ActiveSelf();
        holder.SetActive(false);
        T& component = *holder.AddComponent<T>();
        configure(component);
        holder.SetActive(active);
        return component;
    }
    static RectTransform& Rect(const Object& o) { return *o.GetComponent<RectTransform>(); }
    static std::vector<std::string> ChildNames(const Object& parent) {
        std::vector<std::string> names;
        for (const Object* child : parent.GetTransform().Children()) {
            names.push_back(child->Name());
        }
        return names;
    }
    // The debug log's lines that are a bare number.
    std::vector<std::string> BareNumbers() const {
        std::vector<std::string> numbers;
        for (const engine::LogLine& line : log.Lines()) {
            if (!line.text.empty() && std::all_of(line.text.begin(), line.text.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c)) || c == '-';
                })) {
                numbers.push_back(line.text);
            }
        }
        return numbers;
    }
    Object& Canvas() { return *canvas_; }

private:
    Object* canvas_ = nullptr;
};

// [SECTION] AutoScroll

class TickerTest : public ScrollersTest {
protected:
    void SetUp() override {
        ScrollersTest::SetUp();
        // Three items 100 high in a column that starts centred on its viewport.
        Object& viewport = ui::MakeRect("Viewport", Canvas(), {}, {400, 300});
        content = &ui::MakeRect("Content", viewport, {}, {400, 10});
        auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
        line = &ui::MakeRect("Line", Canvas(), {0, -800}, {400, 100});
        scroll = &Attach<inkhold::AutoScroll>(
            viewport, [column](inkhold::AutoScroll& s) { s.Content = column; });
        for (int n = 0; n < 3; ++n) {
            AddLine();
        }
        scroll->ResizeContent();
        // The owner keeps the ticker turning: one new line for each line taken off.
        scroll->Change = [this](inkhold::AutoScroll& turned) {
            ++changes;
            EXPECT_EQ(&turned, scroll);
            AddLine();
        };
    }
    void AddLine() {
        scroll->AddChildWithOutResizeContent(
            *line,
            [](Object& item, const std::any& param) {
                if (item.Name().ends_with("(Clone)")) {
                    item.SetName("line" + std::to_string(std::any_cast<int>(param)));
                }
            },
            added++);
    }
    float Y() const { return Rect(*content).anchoredPosition.y; }
    float ScaleOf(int child) const {
        return content->GetTransform().Child(child)->GetTransform().LocalScale().x;
    }

    Object* content = nullptr;
    Object* line = nullptr;
    inkhold::AutoScroll* scroll = nullptr;
    int added = 0;
    int changes = 0;
};

TEST_F(TickerTest, PausesThenSlidesOneItemAndRecyclesItWithOneChange) {
    EXPECT_EQ(Rect(*content).Size(), Vec2(400, 300));
    Step();
    // Scaled at the end of the frame of the resize, from where the layout put the items: the
    // middle one sits on the focus line.
    EXPECT_FLOAT_EQ(ScaleOf(0), 1 - 100.0f / 500);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1);
    EXPECT_FLOAT_EQ(ScaleOf(2), 1 - 100.0f / 500);

    StepSeconds(3);
    EXPECT_EQ(Y(), 0);  // stopped until Play
    scroll->Play();
    StepSeconds(2);
    EXPECT_EQ(Y(), 0);  // the whole pause, and one frame more
    int framesToStart = 0;
    while (Y() == 0 && framesToStart < 5) {
        Step();
        ++framesToStart;
    }
    // 120 float frame times add up to a hair under 2 s (1.9999988), so the 121st frame still
    // counts, the 122nd (the one frame more) turns to the slide and the 123rd moves.
    EXPECT_EQ(framesToStart, 3);
    float before = Y();
    Step();
    EXPECT_NEAR(Y() - before, 200 * kFrame, 1e-3);  // 100 units in 0.5 s
    EXPECT_NEAR(ScaleOf(1), 1 - Y() / 500, 1e-5);   // the items shrink as they leave the line

    int slideFrames = 0;
    while (changes == 0 && slideFrames < 60) {
        before = Y();
        Step();
        ++slideFrames;
        if (changes == 0) {
            EXPECT_NEAR(Y() - before, 200 * kFrame, 1e-3);
        }
    }
    // 30 moves of 200/60 units in all (two above): the 30th passes the item's 100 and turns it.
    EXPECT_EQ(slideFrames, 28);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Y(), 0);  // back at the start
    // The line that left the top was switched off, queued, and reused by the owner's add right
    // after the shown ones.
    EXPECT_THAT(ChildNames(*content), ElementsAre("line1", "line2", "line0"));
    EXPECT_TRUE(content->GetTransform().Child(2)->ActiveSelf());

    StepSeconds(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Y(), 0);
}

TEST_F(TickerTest, PlayRestartsAPauseAndTheTickerRunsOnGameTime) {
    scroll->Play();
    StepSeconds(1.5);
    scroll->Play();  // the pause starts over
    StepSeconds(1.9);
    EXPECT_EQ(Y(), 0);
    StepSeconds(0.2);
    EXPECT_GT(Y(), 0);

    engine::Time::SetTimeScale(0);
    const float frozen = Y();
    StepSeconds(2);
    EXPECT_EQ(Y(), frozen);
    engine::Time::SetTimeScale(1);
    Step();
    EXPECT_GT(Y(), frozen);
    StepSeconds(0.6);
    EXPECT_EQ(changes, 1);
}

// [SECTION] CircleScroll

class CarouselTest : public ScrollersTest {
protected:
    void SetUp() override {
        ScrollersTest::SetUp();
        row = &ui::MakeRect("Row", Canvas(), {37, 0}, {1000, 100});
        auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
        for (int i = 0; i < 5; ++i) {
            ui::MakeRect("Card" + std::to_string(i), *row, {}, {200, 100});
        }
        carousel = &Attach<inkhold::CircleScroll>(
            *row, [group](inkhold::CircleScroll& c) { c.Content = group; });
    }
    float X() const { return Rect(*row).anchoredPosition.x; }
    // Steps until the row stops moving; gives the frames it moved.
    int FramesUntilStill(int most = 30) {
        for (int frames = 0; frames < most; ++frames) {
            const float before = X();
            Step();
            if (X() == before) {
                return frames;
            }
        }
        return most;
    }

    Object* row = nullptr;
    inkhold::CircleScroll* carousel = nullptr;
};

TEST_F(CarouselTest, StartsAtZeroAndTheFirstTickPutsTheLastCardInFront) {
    EXPECT_EQ(X(), 0);
    Step();
    EXPECT_EQ(X(), -200);
    EXPECT_THAT(ChildNames(*row), ElementsAre("Card4", "Card0", "Card1", "Card2", "Card3"));
    Step(10);
    EXPECT_EQ(X(), -200);
}

TEST_F(CarouselTest, EachStepCoversExactlyOneCardAndRefusesRequestsWhileMoving) {
    Step();
    ASSERT_TRUE(carousel->ToNext());
    EXPECT_FALSE(carousel->ToNext());
    EXPECT_FALSE(carousel->ToPre());
    Step(7);
    EXPECT_NEAR(X(), -200 - 7 * 1500 * kFrame, 1e-3);  // 1500 units per second of frame time
    EXPECT_FALSE(carousel->ToNext());
    EXPECT_LE(FramesUntilStill(), 2);  // done after about 0.13 s
    EXPECT_NEAR(X(), -400, 1e-3);

    ASSERT_TRUE(carousel->ToPre());
    FramesUntilStill();
    EXPECT_NEAR(X(), -200, 1e-3);

    // Far left the row wraps: its first card goes to the end and the row one card right.
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(carousel->ToNext());
        FramesUntilStill();
    }
    EXPECT_NEAR(X(), -800, 1e-3);
    EXPECT_THAT(ChildNames(*row), ElementsAre("Card0", "Card1", "Card2", "Card3", "Card4"));
}

TEST_F(CarouselTest, SetIndexIsUndoneByOneRotationPerTick) {
    Step();
    carousel->SetIndex(2);
    EXPECT_EQ(X(), 400);
    std::vector<float> xs;
    for (int tick = 0; tick < 4; ++tick) {
        Step();
        xs.push_back(X());
    }
    EXPECT_THAT(xs, ElementsAre(200, 0, -200, -200));
}

// [SECTION] CircleScroll2

class PagerTest : public ScrollersTest {
protected:
    void SetUp() override {
        ScrollersTest::SetUp();
        Object& area = ui::MakeRect("Area", Canvas(), {}, {200, 100});
        pager = &ui::MakeRect("Pager", area, {0, 30}, {200, 100});
        pager->AddComponent<engine::HorizontalLayoutGroup>();
        for (int i = 0; i < 3; ++i) {
            ui::MakeRect("Page" + std::to_string(i), *pager, {}, {200, 100})
                .AddComponent<engine::Image>();
        }
        Attach<inkhold::CircleScroll2>(*pager, [](inkhold::CircleScroll2&) {});
    }
    // Presses on the page `page` and releases `distance` screen pixels to its left (a negative
    // distance: to its right).
    void Swipe(int page, float distance) {
        const Vec2 at = ui::PointOf(*pager->GetTransform().Child(page));
        ui::PressAt(at);
        ui::ReleaseAt({at.x - distance, at.y});
    }
    Vec2 Position() const { return Rect(*pager).anchoredPosition; }

    Object* pager = nullptr;
};

TEST_F(PagerTest, SwipesOfTwoPixelsOrLessAndRightSwipesOnTheFirstPageDoNothing) {
    for (float distance : {2.0f, -2.0f, 0.0f, -80.0f}) {
        SCOPED_TRACE(distance);
        Swipe(0, distance);
        StepSeconds(1);
        EXPECT_EQ(Position(), Vec2(0, 30));
    }
    EXPECT_THAT(BareNumbers(), IsEmpty());
}

TEST_F(PagerTest, ALeftSwipeTurnsOnePageAndTheLastPageOnlyLogs) {
    Swipe(0, 2.5f);
    EXPECT_THAT(BareNumbers(), ElementsAre("0", "2"));  // the page, then the last page
    const float before = Position().x;
    Step();
    EXPECT_NEAR(Position().x - before, -500 * kFrame, 1e-3);  // 500 units per second
    EXPECT_EQ(Position().y, 30);
    Swipe(0, 80);  // during a move: ignored, not even logged
    StepSeconds(0.5);
    EXPECT_EQ(Position(), Vec2(-200, 0));  // snapped onto the page, on the anchors' y
    EXPECT_THAT(BareNumbers(), ElementsAre("0", "2"));

    Swipe(1, 80);
    StepSeconds(0.5);
    EXPECT_EQ(Position(), Vec2(-400, 0));
    log.Clear();
    Swipe(2, 80);  // the last page
    StepSeconds(0.5);
    EXPECT_EQ(Position(), Vec2(-400, 0));
    EXPECT_THAT(BareNumbers(), ElementsAre("2", "2"));

    Swipe(2, -80);
    StepSeconds(0.5);
    EXPECT_EQ(Position(), Vec2(-200, 0));
}

// [SECTION] ProccessBar

class BarTest : public ScrollersTest {
protected:
    inkhold::ProccessBar& MakeBar(float fill) {
        Object& object = ui::MakeRect("Bar", Canvas(), {}, {400, 40});
        image = object.AddComponent<engine::Image>();
        image->fillMethod = engine::FillMethod::Horizontal;
        image->fillAmount = fill;
        bar = object.AddComponent<inkhold::ProccessBar>();
        bar->Param = std::string("param");
        bar->CallBack = [this](Object& trans, const std::any& param) {
            calls.push_back(trans.Name() + ":" + std::any_cast<std::string>(param));
        };
        return *bar;
    }
    // Steps until the bar calls back; gives the frames taken.
    int FramesUntilReached(int most = 200) {
        const size_t before = calls.size();
        for (int frames = 1; frames <= most; ++frames) {
            Step();
            if (calls.size() != before) {
                return frames;
            }
        }
        return most + 1;
    }

    engine::Image* image = nullptr;
    inkhold::ProccessBar* bar = nullptr;
    std::vector<std::string> calls;
};

TEST_F(BarTest, ReachesEachTargetAtConstantSpeedLandsOnItAndCallsBackOnce) {
    struct Case {
        const char* name;
        float start;
        float target;
        float reached;
        float perSecond;
    };
    const Case cases[] = {
        {"rising", 0, 0.5f, 0.5f, 0.5f},        {"above one", 0, 1.5f, 1, 1},
        {"below zero", 0.5f, -2, 0, -0.5f},     {"falling", 0.8f, 0.2f, 0.2f, -0.6f},
        {"already there", 0.3f, 0.3f, 0.3f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        inkhold::ProccessBar& shown = MakeBar(c.start);
        EXPECT_FLOAT_EQ(shown.Value, c.start);
        shown.SetProccess(c.target);
        if (c.perSecond != 0) {
            Step(30);
            EXPECT_NEAR(shown.Value, c.start + c.perSecond * 30 * kFrame, 1e-4);
            EXPECT_NEAR(30 + FramesUntilReached(), 60, 1);  // ChangeTime 1: one second
        } else {
            EXPECT_EQ(FramesUntilReached(), 1);
        }
        EXPECT_EQ(shown.Value, c.reached);
        EXPECT_EQ(static_cast<float>(image->fillAmount), c.reached);
        Step(30);
        EXPECT_THAT(calls, ElementsAre("Bar:param"));
        EXPECT_EQ(shown.Value, c.reached);
    }
}

TEST_F(BarTest, ANewTargetMovesOnFromWhereTheBarStandsAtASpeedFromTheLastReachedValue) {
    inkhold::ProccessBar& shown = MakeBar(0.5f);
    shown.SetProccess(1);  // 0.5 per second
    StepSeconds(0.2);
    EXPECT_NEAR(shown.Value, 0.6f, 1e-4);
    shown.SetProccess(0.7f);  // (0.7 - 0.5) / 1 per second, from 0.6
    Step();
    EXPECT_NEAR(shown.Value, 0.6f + 0.2f * kFrame, 1e-4);
    EXPECT_NEAR(1 + FramesUntilReached(), 30, 1);  // half a second
    EXPECT_EQ(shown.Value, 0.7f);
    EXPECT_THAT(calls, ElementsAre("Bar:param"));

    engine::Time::SetTimeScale(0);  // frame time: a paused game holds the bar
    shown.SetProccess(0.1f);
    StepSeconds(1);
    EXPECT_EQ(shown.Value, 0.7f);
}

TEST_F(BarTest, RevertToZeroEmptiesAtOnceAndLaterChangesStartFromZero) {
    inkhold::ProccessBar& shown = MakeBar(0.8f);
    shown.SetProccess(0.2f);
    StepSeconds(0.5);
    shown.RevertToZero();  // the falling change goes on and ends at 0 on the next tick
    EXPECT_EQ(shown.Value, 0);
    EXPECT_EQ(static_cast<float>(image->fillAmount), 0);
    EXPECT_EQ(FramesUntilReached(), 1);
    EXPECT_EQ(shown.Value, 0);

    shown.SetProccess(0.5f);  // from 0: 0.5 per second
    StepSeconds(0.5);
    EXPECT_NEAR(shown.Value, 0.25f, 1e-4);
}

// [SECTION] Text and width sizing

TEST_F(ScrollersTest, TheTextRectangleFollowsTheHeightItsTextNeeds) {
    Object& object = ui::MakeRect("Text", Canvas(), {}, {300, 10});
    auto* text = object.AddComponent<engine::Text>();
    text->text = "Short";
    auto* sizer = object.AddComponent<inkhold::ResizeTextContent>();
    Step();
    EXPECT_EQ(sizer->TxtStr, "Short");
    const float oneLine = Rect(object).Size().y;
    EXPECT_FLOAT_EQ(oneLine, text->PreferredHeight());
    EXPECT_GT(oneLine, 10);

    text->text = "A much longer text that cannot fit on one line of three hundred units";
    sizer->Resize();  // at once, without a frame
    EXPECT_GT(Rect(object).Size().y, oneLine * 2);
    EXPECT_FLOAT_EQ(Rect(object).Size().y, text->PreferredHeightAt(300));
    EXPECT_FLOAT_EQ(Rect(object).Size().x, 300);
}

TEST_F(ScrollersTest, TheWidthFollowsTheTargetsPlusTheOffset) {
    Object& target = ui::MakeRect("Target", Canvas(), {}, {250, 50});
    Object& own = ui::MakeRect("Own", Canvas(), {0, 200}, {10, 40});
    auto* adjust = own.AddComponent<inkhold::HorizontalSizeAdjust>();
    adjust->Offset = 20;
    Step();
    EXPECT_EQ(Rect(own).Size(), Vec2(10, 40));  // no target: nothing
    adjust->Target = &Rect(target);
    Step();
    EXPECT_EQ(Rect(own).Size(), Vec2(270, 40));
    Rect(target).sizeDelta = {100, 50};
    Step();
    EXPECT_EQ(Rect(own).Size(), Vec2(120, 40));
}

// [SECTION] The gallery page

TEST_F(ScrollersTest, TheGallerysWidgetsPageWorksAsShipped) {
    const Object* page = engine::Resources::LoadTemplate("Gallery/WidgetsPanel");
    ASSERT_NE(page, nullptr);
    Object& panel = engine::Instantiate(*page, &Canvas(), engine::Placement::KeepLocal);
    Step(2);
    auto find = [&panel](std::string_view path) { return ui::Find(panel, path); };

    Object& grid = *find("GridArea/Content");
    EXPECT_EQ(grid.GetTransform().ChildCount(), 12);
    StepSeconds(0.2);
    ui::Click(*grid.GetTransform().Child(1));
    EXPECT_EQ(panel.GetTransform().Find("GridArea/Desc"), nullptr);  // moved into the grid
    ASSERT_NE(grid.GetTransform().Find("Desc"), nullptr);

    // The ticker turns: after a pause and a slide, the second line is on top.
    Object& ticker = *find("TickerArea/Content");
    auto topLine = [&ticker] {
        for (const Object* line : ticker.GetTransform().Children()) {
            if (line->ActiveSelf()) {
                return line->GetComponent<engine::Text>()->text;
            }
        }
        return std::string();
    };
    const std::string first = topLine();
    EXPECT_FALSE(first.empty());
    StepSeconds(2.5);
    EXPECT_NE(topLine(), first);

    Object& row = *find("CarouselArea/Row");
    const float rowX = Rect(row).anchoredPosition.x;
    ui::Click(panel, "NextBtn");
    StepSeconds(0.3);
    EXPECT_NEAR(Rect(row).anchoredPosition.x, rowX - 130, 1e-3);

    Object& pager = *find("PagerArea/Pager");
    const Vec2 at = ui::PointOf(*pager.GetTransform().Child(0));
    ui::PressAt(at);
    ui::ReleaseAt({at.x - 100, at.y});
    StepSeconds(0.6);
    EXPECT_EQ(Rect(pager).anchoredPosition, Vec2(-600, 0));

    const engine::UiRect track = Rect(*find("Slider")).ScreenRect();
    const float y = track.Center().y;
    ui::DragFromTo({track.min.x + track.Width() * 0.25f, y},
                   {track.min.x + track.Width() * 0.75f, y});
    const auto* label = find("BarLabel")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "Filling to 75%");
    StepSeconds(1.1);
    EXPECT_EQ(label->text, "Reached 75%");
    const auto* fill = find("BarTrack/Fill")->GetComponent<engine::Image>();
    EXPECT_NEAR(static_cast<float>(fill->fillAmount), 0.75f, 1e-4);

    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

}  // namespace
