// The UI's pointer dispatch: which graphic takes the pointer, which handler answers, press,
// release and click, enter and leave, dragging, and the UI's hold on the pointer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"
#include "support/test_components.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::PointerEvent;
using engine::PointerEvents;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Journal;
using testing_support::ui::MakeCanvas;
using testing_support::ui::MakeRect;
namespace ui = testing_support::ui;

constexpr PointerEvents kEverything = PointerEvents::Down | PointerEvents::Up |
                                      PointerEvents::Click | PointerEvents::Enter |
                                      PointerEvents::Exit | PointerEvents::Drag;
// Without Drag, a press that moves away leaves no drag lines in the journal and the press rules
// can be checked on their own.
constexpr PointerEvents kNoDrag = PointerEvents::Down | PointerEvents::Up | PointerEvents::Click |
                                  PointerEvents::Enter | PointerEvents::Exit;

// Writes "<object>.<Event>" to the journal for each event it answers and keeps the events.
class PointerLog : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(PointerLog)
    explicit PointerLog(PointerEvents answers_ = kEverything) : answers(answers_) {}
    // Read anew through HandledPointerEvents, so a test can change what an existing object
    // answers.
    PointerEvents answers;
    // Runs alongside the journal lines of this one object, in the same order. Clearing the journal
    // does not clear it, so an index into it counts from the creation of the component.
    std::vector<PointerEvent> seen;

    PointerEvents HandledPointerEvents() const override { return answers; }
    void PointerDown(const PointerEvent& e) override { note("Down", e); }
    void PointerUp(const PointerEvent& e) override { note("Up", e); }
    void PointerClick(const PointerEvent& e) override { note("Click", e); }
    void PointerEnter(const PointerEvent& e) override { note("Enter", e); }
    void PointerExit(const PointerEvent& e) override { note("Exit", e); }
    void DragBegin(const PointerEvent& e) override { note("DragBegin", e); }
    void DragMove(const PointerEvent& e) override { note("DragMove", e); }
    void DragEnd(const PointerEvent& e) override { note("DragEnd", e); }

private:
    void note(const char* what, const PointerEvent& e) {
        Journal().push_back(Owner().Name() + "." + what);
        seen.push_back(e);
    }
};

// Answers a click by throwing, to show what the dispatch does with an exception from a handler.
class Failing : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(Failing)
    PointerEvents HandledPointerEvents() const override { return PointerEvents::Click; }
    void PointerClick(const PointerEvent&) override { throw std::runtime_error("boom"); }
};

class UiEventsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Ui::Install();
        EngineTest::SetUp();
        // Lines left by an earlier test would otherwise show up in the exact lists compared here.
        Journal().clear();
        canvas_ = &MakeCanvas();
    }
    // A raycast-target image with a log of the events it answers.
    Object& Graphic(const std::string& name, Object& parent, Vec2 position, Vec2 size,
                    PointerEvents answers = kEverything) {
        Object& o = MakeRect(name, parent, position, size);
        o.AddComponent<engine::Image>();
        // With None the object is a bare image: it still takes the pointer, but has no log to
        // answer with.
        if (answers != PointerEvents::None) {
            o.AddComponent<PointerLog>(answers);
        }
        return o;
    }
    Object& Canvas() { return *canvas_; }

private:
    Object* canvas_ = nullptr;
};

std::vector<std::string> Clicks() {
    std::vector<std::string> out;
    for (const std::string& line : Journal()) {
        // The dot is part of the match, so it is the event name that counts and not an object name
        // that happens to end the same way.
        if (line.ends_with(".Click")) {
            out.push_back(line);
        }
    }
    return out;
}

TEST_F(UiEventsTest, SortingOrderThenHierarchyDecidesWhoTakesTheClick) {
    const Vec2 centre{540, 960};
    Object& back = Graphic("Back", Canvas(), {}, {400, 400}, PointerEvents::Click);
    Object& front = Graphic("Front", Canvas(), {}, {400, 400}, PointerEvents::Click);
    // Clicks the shared centre and expects exactly one click line. This also proves that the
    // graphics underneath got nothing.
    auto takes = [&](const char* expected) {
        Journal().clear();
        ui::ClickAt(centre);
        EXPECT_THAT(Clicks(), ElementsAre(std::string(expected) + ".Click"));
    };
    takes("Front");  // the later sibling draws on top

    front.GetComponent<engine::Image>()->raycastTarget = false;
    takes("Back");
    front.GetComponent<engine::Image>()->raycastTarget = true;
    front.GetComponent<engine::Image>()->SetEnabled(false);
    takes("Back");
    front.GetComponent<engine::Image>()->SetEnabled(true);

    auto* raised = back.AddComponent<engine::Canvas>();
    // The order alone has no effect until overrideSorting is set below, which is why Front still
    // wins once more.
    raised->sortingOrder = 5;
    takes("Front");  // a nested canvas keeps its parent's order until it overrides it
    raised->overrideSorting = true;
    takes("Back");

    // Order 10 is above the 5 of the raised canvas, and the dialog covers the centre where the
    // clicks go.
    Object& popup = MakeCanvas("Popup", 10);
    Graphic("Dialog", popup, {}, {100, 100}, PointerEvents::Click);
    takes("Dialog");
    popup.GetComponent<engine::Canvas>()->sortingOrder = 0;
    // With the override gone, Back is sorted with its parent canvas again, so the popup competes
    // with that canvas alone.
    raised->overrideSorting = false;
    takes("Dialog");  // equal orders: the later canvas in the hierarchy is on top
    popup.SetActive(false);
    takes("Front");
}

TEST_F(UiEventsTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    Object& button = Graphic("Button", Canvas(), {}, {200, 100}, kNoDrag);
    const Vec2 on = ui::PointOf(button);
    const Vec2 off{100, 100};

    ui::PressAt(on);
    ui::MoveTo(off);
    ui::ReleaseAt(off);
    // Down comes before Enter because the press is handled before the hover in the same frame. Up
    // still goes to the pressed object although the pointer has left it, but there is no Click.
    EXPECT_THAT(Journal(), ElementsAre("Button.Down", "Button.Enter", "Button.Exit", "Button.Up"));

    Journal().clear();
    ui::PressAt(off);
    ui::MoveTo(on);
    ui::ReleaseAt(on);
    // The press began elsewhere, so the button gets neither Up nor Click for this release.
    EXPECT_THAT(Journal(), ElementsAre("Button.Enter"));

    Journal().clear();
    ui::Click(button);
    // There is no Enter this time: the pointer already rested on the button from the step before.
    EXPECT_THAT(Journal(), ElementsAre("Button.Down", "Button.Up", "Button.Click"));
    const PointerEvent& click = button.GetComponent<PointerLog>()->seen.back();
    EXPECT_EQ(click.pressed, &button);
    EXPECT_EQ(click.pressPosition, on);

    // A tap that starts and ends within one frame still clicks.
    Journal().clear();
    // Both are queued before the one Step, so the dispatch has to handle press and release in a
    // single frame without losing either.
    engine::Pointer::QueuePress(on);
    engine::Pointer::QueueRelease(on);
    Step();
    EXPECT_THAT(Clicks(), ElementsAre("Button.Click"));
}

TEST_F(UiEventsTest, TheNearestObjectThatAnswersAnEventHandlesIt) {
    Object& panel = Graphic("Panel", Canvas(), {}, {600, 600}, PointerEvents::Click);
    Object& button = Graphic("Button", panel, {}, {300, 300},
                             PointerEvents::Down | PointerEvents::Up | PointerEvents::Click);
    Object& label = Graphic("Label", button, {}, {100, 50}, PointerEvents::None);
    // It would answer everything and is nearest to the pointer, but a disabled handler is passed
    // over and the button gets the events. Panel answers Click too, but lies farther up the chain.
    label.AddComponent<PointerLog>(kEverything)->SetEnabled(false);

    ui::Click(label);
    EXPECT_THAT(Journal(), ElementsAre("Button.Down", "Button.Up", "Button.Click"));

    // Hovering goes to every object on the chain that answers it, not only the nearest.
    Journal().clear();
    panel.GetComponent<PointerLog>()->answers = PointerEvents::Click | PointerEvents::Enter;
    // The pointer has to leave first, or coming back to the label would be no new entry. Panel
    // does not answer Exit, so leaving writes nothing.
    ui::MoveTo({0, 0});
    ui::MoveTo(ui::PointOf(label));
    EXPECT_THAT(Journal(), ElementsAre("Panel.Enter"));
}

TEST_F(UiEventsTest, EnterAndLeaveFollowThePointersChain) {
    const PointerEvents hover = PointerEvents::Enter | PointerEvents::Exit;
    Object& panel = Graphic("Panel", Canvas(), {}, {600, 300}, hover);
    Object& a = Graphic("A", panel, {-150, 0}, {200, 200}, hover);
    Object& b = Graphic("B", panel, {150, 0}, {200, 200}, hover);

    ui::MoveTo(ui::PointOf(a));
    // Entering goes from the innermost object outwards.
    EXPECT_THAT(Journal(), ElementsAre("A.Enter", "Panel.Enter"));
    Journal().clear();
    ui::MoveTo(ui::PointOf(b));
    // Panel is on the chain of both A and B, so moving between them neither leaves nor enters it.
    EXPECT_THAT(Journal(), ElementsAre("A.Exit", "B.Enter"));
    Journal().clear();
    Step();  // standing still changes nothing
    ui::MoveTo({10, 10});
    EXPECT_THAT(Journal(), ElementsAre("B.Exit", "Panel.Exit"));
}

TEST_F(UiEventsTest, DragBeginsPastTheThresholdAndCarriesPositions) {
    Object& handle = Graphic("Handle", Canvas(), {}, {600, 200});
    const Vec2 start = ui::PointOf(handle);

    // Four steps of 25 pixels. The first already passes the threshold, so DragBegin and the first
    // DragMove fall in the same step. The release is still on the handle that was pressed, which
    // also drags, so it gets its Click, and DragEnd comes last.
    ui::DragFromTo(start, start + Vec2(100, 0), 4);
    EXPECT_THAT(Journal(),
                ElementsAre("Handle.Down", "Handle.Enter", "Handle.DragBegin", "Handle.DragMove",
                            "Handle.DragMove", "Handle.DragMove", "Handle.DragMove", "Handle.Up",
                            "Handle.Click", "Handle.DragEnd"));
    const std::vector<PointerEvent>& seen = handle.GetComponent<PointerLog>()->seen;
    // Index 3 is the first DragMove, after Down, Enter and DragBegin.
    const PointerEvent& move = seen[3];
    EXPECT_EQ(move.position, start + Vec2(25, 0));
    EXPECT_EQ(move.delta, Vec2(25, 0));
    EXPECT_EQ(move.pressPosition, start);
    EXPECT_TRUE(move.dragging);
    EXPECT_EQ(seen.back().position, start + Vec2(100, 0));

    Journal().clear();
    // The whole way is about 8.5 pixels. The pointer was still on the handle after the last drag,
    // so no Enter appears.
    ui::DragFromTo(start, start + Vec2(6, 6), 2);  // within the threshold: a click, no drag
    EXPECT_THAT(Journal(), ElementsAre("Handle.Down", "Handle.Up", "Handle.Click"));

    Journal().clear();
    // The same 100 pixels that made a drag above now stay below the limit and count as a plain
    // click.
    engine::Ui::SetDragThreshold(150);
    ui::DragFromTo(start, start + Vec2(100, 0), 4);
    EXPECT_THAT(Journal(), ElementsAre("Handle.Down", "Handle.Up", "Handle.Click"));
}

TEST_F(UiEventsTest, ADragTakenByAnAncestorEndsThePressWithoutAClick) {
    Object& list = Graphic("List", Canvas(), {}, {600, 800}, PointerEvents::Drag);
    Object& item = Graphic("Item", list, {}, {300, 100},
                           PointerEvents::Down | PointerEvents::Up | PointerEvents::Click);
    // Three steps of 20 pixels. The item does not answer Drag, so the list takes it over; the item
    // gets its Up at once, before the moves, and no Click at the release. A handle that drags
    // itself keeps its click.
    ui::Drag(item, {0, 60}, 3);
    EXPECT_THAT(Journal(), ElementsAre("Item.Down", "List.DragBegin", "Item.Up", "List.DragMove",
                                       "List.DragMove", "List.DragMove", "List.DragEnd"));
    EXPECT_EQ(engine::Ui::PressedObject(), nullptr);
}

TEST_F(UiEventsTest, APressOnTheUiHoldsThePointerUntilItsRelease) {
    Object& button = Graphic("Button", Canvas(), {}, {200, 100});
    ui::Press(button);
    EXPECT_TRUE(engine::Pointer::CapturedByUI());
    ui::MoveTo({5, 5});  // dragged off the UI, still held from it
    EXPECT_TRUE(engine::Pointer::CapturedByUI());
    ui::ReleaseAt({5, 5});
    // The hold lasts through the frame of the release, so code reading the pointer in that frame
    // still sees that the UI owns it. The next step lets go.
    EXPECT_TRUE(engine::Pointer::CapturedByUI());
    Step();
    EXPECT_FALSE(engine::Pointer::CapturedByUI());

    // A plain image with no handler still shields the world.
    Object& blocker = Graphic("Blocker", Canvas(), {0, 500}, {200, 100}, PointerEvents::None);
    ui::Press(blocker);
    EXPECT_TRUE(engine::Pointer::CapturedByUI());
    ui::Release(blocker);

    // The owner is settled by where the press begins: this one starts off the UI, so passing over
    // the button and releasing there does not hand the pointer to the UI.
    ui::PressAt({5, 5});  // the battlefield
    EXPECT_FALSE(engine::Pointer::CapturedByUI());
    ui::MoveTo(ui::PointOf(button));
    EXPECT_FALSE(engine::Pointer::CapturedByUI());
    ui::ReleaseAt(ui::PointOf(button));
    EXPECT_FALSE(engine::Pointer::CapturedByUI());
}

TEST_F(UiEventsTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    Object& button = Graphic("Button", Canvas(), {}, {200, 100}, PointerEvents::None);
    // The failing handler is added before the button, on the same object. Both are called for the
    // one click, so the exception must be caught around the single handler and not around the
    // whole dispatch.
    button.AddComponent<Failing>();
    int clicks = 0;
    button.AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    ui::Click(button);
    EXPECT_EQ(clicks, 1);
    // The entry names the event, the component, the object and the exception's text, and is
    // written once for the one click.
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "PointerClick of Failing on \"Button\" failed: boom"),
        1);
}

}  // namespace
