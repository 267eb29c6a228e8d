// The pointer listeners, driven through the real UI event path: click callbacks with their
// parameter, press feedback, switching a button off (grey), the outline, the guide's forwarded
// click, and the drag, press and release forwarders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/widgets/click_listener.h"
#include "game/widgets/drag_listener.h"
#include "game/widgets/guide_click.h"
#include "game/widgets/outline_listener.h"
#include "game/widgets/press_listeners.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::PointerEvent;
using engine::Vec2;
using engine::Vec3;
using inkhold::ClickListener;
using testing::ElementsAre;
using testing::IsEmpty;
namespace ui = testing_support::ui;

// Drives the listeners as a player would: a test puts graphics on a fresh canvas, registers
// callbacks on them and sends presses, moves and releases through the UI driver. Callbacks append
// to a list as they run, so one comparison shows which ran, in what order, with which parameter
// and how often. Looks are checked beside the calls, through scale, material and active state. The
// point here must lie off every graphic a test builds, because leaving an object and releasing
// outside it both depend on that.
constexpr Vec2 kOutside{50, 50};

class PointerListenersTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The canvas is made after the base fixture is set up. The fixture keeps a plain pointer
        // and does not delete it.
        canvas_ = &ui::MakeCanvas();
    }
    // A raycast-target image: something the pointer can hit.
    Object& Graphic(const std::string& name, Object& parent, Vec2 position = {},
                    Vec2 size = {300, 150}) {
        Object& o = ui::MakeRect(name, parent, position, size);
        o.AddComponent<engine::Image>();
        return o;
    }
    Object& Canvas() { return *canvas_; }

    // A click callback that writes "<object>:<text parameter>" to `calls`.
    ClickListener::OnClickCallBack Recording(const std::string& tag = "") {
        // The tag is captured by value because the callback runs long after this call has
        // returned. The fixture is captured by pointer and outlives the clicks of its test.
        return [this, tag](Object& obj, const std::any& param) {
            // The pointer form of any_cast gives null for an empty value or another type instead
            // of throwing, which is where "none" comes from. It matches std::string exactly, so
            // callers pass std::string("a") and not a bare literal, which would be stored as a
            // const char*.
            const auto* text = std::any_cast<std::string>(&param);
            calls.push_back(tag + obj.Name() + ":" + (text ? *text : "none"));
        };
    }
    static float ScaleX(const Object& o) { return o.GetTransform().LocalScale().x; }

    std::vector<std::string> calls;

private:
    Object* canvas_ = nullptr;
};

TEST_F(PointerListenersTest, AClickCallsTheLatestCallbackWithItsParameter) {
    Object& button = Graphic("Play", Canvas());
    ClickListener::AddCallBack(button, Recording("first "), std::string("a"));
    // The second registration replaces both the callback and its parameter. Had the first
    // survived, "first Play:a" would be in the list too.
    ClickListener::AddCallBack(button, Recording(), std::string("b"));
    EXPECT_EQ(button.GetComponents<ClickListener>().size(), 1u);  // registration never stacks
    ui::Click(button);
    EXPECT_THAT(calls, ElementsAre("Play:b"));

    ClickListener::AddCallBack(button, Recording(), std::any());
    ui::Click(button);
    EXPECT_THAT(calls, ElementsAre("Play:b", "Play:none"));
}

TEST_F(PointerListenersTest, ACallbackMayRegisterAnotherOnItsOwnButton) {
    Object& button = Graphic("Upgrade", Canvas());
    // The callback replaces itself while it is running. Two clicks must give two entries: the new
    // callback waits for the second click and does not join in the first.
    ClickListener::AddCallBack(
        button,
        [this](Object& obj, const std::any& param) {
            // The parameter arrives by reference, so it is read before the next line registers a
            // new one on the same listener.
            calls.push_back("paid:" + std::any_cast<std::string>(param));
            ClickListener::AddCallBack(obj, Recording("free "), std::string("ad"));
        },
        std::string("diamonds"));
    ui::Click(button);
    ui::Click(button);
    EXPECT_THAT(calls, ElementsAre("paid:diamonds", "free Upgrade:ad"));
}

TEST_F(PointerListenersTest, APressEnlargesTheButtonAndTheClickRestoresIt) {
    Object& button = Graphic("Play", Canvas());
    ClickListener::AddCallBack(button, nullptr, std::any());  // no callback: feedback all the same
    ui::Press(button);
    EXPECT_FLOAT_EQ(ScaleX(button), 1.1f);
    EXPECT_EQ(button.GetTransform().LocalScale(), (Vec3{1.1f, 1.1f, 1.1f}));
    ui::Release(button);
    EXPECT_FLOAT_EQ(ScaleX(button), 1.0f);

    // Released outside: no click, the button stays enlarged, and the next press remembers the
    // enlarged scale, so the following click restores only that.
    const Vec2 centre = ui::PointOf(button);
    ui::PressAt(centre);
    ui::MoveTo(kOutside);
    ui::ReleaseAt(kOutside);
    EXPECT_FLOAT_EQ(ScaleX(button), 1.1f);
    ui::Click(button);
    EXPECT_FLOAT_EQ(ScaleX(button), 1.1f);
}

TEST_F(PointerListenersTest, AListenerAddedInCodeStartsOffUntilRegistered) {
    Object& button = Graphic("Play", Canvas());
    ClickListener& listener = *button.AddComponent<ClickListener>();
    // Setting the click event stores the callback but does not switch the listener on; AddCallBack
    // does both. While off, the listener gives no press feedback either.
    listener.SetClickEvent(Recording(), std::any());
    ui::Click(button);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FLOAT_EQ(ScaleX(button), 1.0f);
}

TEST_F(PointerListenersTest, SwitchedOffTheButtonIgnoresThePointerAndDrawsGrey) {
    Object& button = Graphic("Start", Canvas());
    auto* buttonComponent = button.AddComponent<engine::Button>();
    Object& label = ui::MakeRect("Label", button, {}, {100, 50});
    // The label gets a colour of its own, so that bringing back the remembered material can be
    // told from resetting to the default one.
    label.AddComponent<engine::Text>()->material = engine::UiMaterial{"", {1, 0, 0, 1}};
    Object& hidden = Graphic("Badge", button);
    hidden.SetActive(false);
    // The reference stays good through the later registrations, since they reuse the component
    // that is already on the object.
    ClickListener& listener = ClickListener::AddCallBack(button, Recording(), std::any());

    // One call does three things: it stops the listener, disables the Button component and greys
    // the active graphics of the button and its children.
    listener.SetEnable(false);
    EXPECT_FALSE(buttonComponent->IsEnabled());
    const engine::UiMaterial grey{"UI/ImageGreyShader"};
    EXPECT_EQ(button.GetComponent<engine::Image>()->material, grey);
    EXPECT_EQ(label.GetComponent<engine::Text>()->material, grey);
    EXPECT_EQ(hidden.GetComponent<engine::Image>()->material, engine::UiMaterial{});  // inactive
    ui::Click(button);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FLOAT_EQ(ScaleX(button), 1.0f);

    // Registering again switches the listener on but leaves the looks and the button as they are.
    ClickListener::AddCallBack(button, Recording(), std::any());
    EXPECT_TRUE(listener.Enable);
    EXPECT_EQ(button.GetComponent<engine::Image>()->material, grey);
    EXPECT_FALSE(buttonComponent->IsEnabled());
    // The click gets through although the Button component is still disabled, because the listener
    // goes by its own Enable.
    ui::Click(button);
    EXPECT_THAT(calls, ElementsAre("Start:none"));

    // SetEnable(true) brings back every remembered material; a graphic that was not greyed keeps
    // its own.
    hidden.SetActive(true);
    // The badge is active by now but was skipped when the others were greyed, so nothing was
    // remembered for it and restoring must leave it alone.
    listener.SetEnable(true);
    EXPECT_TRUE(buttonComponent->IsEnabled());
    EXPECT_EQ(button.GetComponent<engine::Image>()->material, engine::UiMaterial{});
    EXPECT_EQ(label.GetComponent<engine::Text>()->material, (engine::UiMaterial{"", {1, 0, 0, 1}}));
    EXPECT_EQ(hidden.GetComponent<engine::Image>()->material, engine::UiMaterial{});

    // SetClickEvent leaves a listener that is off, off.
    listener.SetEnable(false);
    // Unlike AddCallBack, which switched the same listener back on above.
    listener.SetClickEvent(Recording("new "), std::any());
    EXPECT_FALSE(listener.Enable);
    ui::Click(button);
    EXPECT_THAT(calls, ElementsAre("Start:none"));
}

TEST_F(PointerListenersTest, TheOutlineShowsWhilePressedAndLeavingRestores) {
    Object& button = Graphic("Item", Canvas());
    Object& outline = Graphic("Outline", button);
    outline.SetActive(false);
    inkhold::OutlineListener::AddCallBack(button, Recording(), &outline, std::string("p"));

    ui::Press(button);
    EXPECT_TRUE(outline.ActiveSelf());
    // This listener enlarges to 1.05, less than the 1.1 of the plain click listener.
    EXPECT_FLOAT_EQ(ScaleX(button), 1.05f);
    ui::Release(button);
    EXPECT_FALSE(outline.ActiveSelf());
    EXPECT_FLOAT_EQ(ScaleX(button), 1.0f);
    EXPECT_THAT(calls, ElementsAre("Item:p"));

    // Leaving during a press restores at once; a click afterwards still calls back.
    ui::Press(button);
    ui::MoveTo(kOutside);
    // Checked before the release, because the pointer's leaving is what restores the button. The
    // next press therefore starts from scale 1 and no enlargement is left over, as it would be
    // with the click listener.
    EXPECT_FALSE(outline.ActiveSelf());
    EXPECT_FLOAT_EQ(ScaleX(button), 1.0f);
    ui::ReleaseAt(kOutside);
    ui::Click(button);
    EXPECT_THAT(calls, ElementsAre("Item:p", "Item:p"));
    EXPECT_FLOAT_EQ(ScaleX(button), 1.0f);
}

TEST_F(PointerListenersTest, TheGuideFiresTheTargetsCallbackThenItsOwn) {
    // The panel and the guide lie 800 apart and are 150 high, so a click on the guide cannot land
    // on the target. The panel has no listener itself; the guide finds the one on its child.
    Object& panel = Graphic("Panel", Canvas(), {0, 400});
    Object& target = Graphic("Target", panel);
    ClickListener& targetListener =
        ClickListener::AddCallBack(target, Recording(), std::string("t"));
    targetListener.SetEnable(false);  // the guide does not ask
    Object& guide = Graphic("Guide", Canvas(), {0, -400});
    inkhold::GuideClick::AddCallBack(guide, &panel, Recording(), std::string("g"));

    ui::Click(guide);
    EXPECT_THAT(calls, ElementsAre("Target:t", "Guide:g"));
    // The guide runs the target's callback without pressing the target, so its scale does not
    // change.
    EXPECT_FLOAT_EQ(ScaleX(target), 1.0f);

    // Without a callback of its own the guide forwards nothing either.
    inkhold::GuideClick::AddCallBack(guide, &panel, nullptr, std::any());
    ui::Click(guide);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PointerListenersTest, DragEventsGoToTheirCallbacksAndAnEmptyOneIsSkipped) {
    Object& area = Graphic("Area", Canvas(), {}, {600, 600});
    std::vector<std::string> drags;
    // Builds a callback that notes its name. The name is held as a pointer, which is fine for the
    // string literals passed in. The dragging flag is expected to be set at the beginning and the
    // end of a drag as well as during it.
    auto note = [&drags](const char* what) {
        return [&drags, what](const PointerEvent& e) {
            EXPECT_TRUE(e.dragging);
            drags.push_back(what);
        };
    };
    inkhold::DragListener::AddCallBack(area, note("drag"), nullptr, note("end"));
    // Two moves give two "drag" entries and one "end"; the missing begin callback is passed over.
    // Moving 200 from the centre stays inside the area, which reaches 300 to each side.
    ui::Drag(area, {200, 0}, 2);
    EXPECT_THAT(drags, ElementsAre("drag", "drag", "end"));

    drags.clear();
    // Registering again replaces all three callbacks, including those now empty: the earlier
    // "drag" and "end" no longer run.
    inkhold::DragListener::AddCallBack(area, nullptr, note("begin"), nullptr);
    ui::Drag(area, {200, 0}, 2);
    EXPECT_THAT(drags, ElementsAre("begin"));
}

TEST_F(PointerListenersTest, PressAndReleaseAreForwardedWithTheEvent) {
    Object& pad = Graphic("Pad", Canvas());
    std::vector<std::string> seen;
    const Vec2 centre = ui::PointOf(pad);
    // Checks inside a callback prove nothing if it does not run, so it also adds to the list that
    // is compared below.
    inkhold::PointerDownListener::SetCallBack(pad, [&](const PointerEvent& e) {
        EXPECT_EQ(e.position, centre);
        seen.push_back("down");
    });
    inkhold::PointerUpListener::SetCallBack(pad, [&](const PointerEvent& e) {
        // The release event keeps where the press began apart from where the pointer is now, and
        // here the two differ.
        EXPECT_EQ(e.pressPosition, centre);
        EXPECT_EQ(e.position, kOutside);
        seen.push_back("up");
    });
    ui::PressAt(centre);
    EXPECT_THAT(seen, ElementsAre("down"));
    ui::MoveTo(kOutside);
    ui::ReleaseAt(kOutside);  // the release goes to the pressed object wherever it happens
    EXPECT_THAT(seen, ElementsAre("down", "up"));
}

}  // namespace
