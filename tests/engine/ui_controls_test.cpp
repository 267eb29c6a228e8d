// UI controls: buttons, toggles and their groups, sliders; set by the pointer and by code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::ui::MakeCanvas;
using testing_support::ui::MakeRect;
namespace ui = testing_support::ui;

// Gives the control tests a canvas and helpers that put controls on it. The helpers reach the
// canvas through a pointer set in SetUp, so a derived fixture has to run this SetUp before it
// makes anything.
class UiControlsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Ui::Install();
        EngineTest::SetUp();
        canvas_ = &MakeCanvas();
    }
    Object& Canvas() { return *canvas_; }
    Object& Clickable(const std::string& name, Vec2 position, Vec2 size = {200, 100}) {
        Object& o = MakeRect(name, Canvas(), position, size);
        // The image is what the pointer hits; the control added later to the same object answers
        // for it.
        o.AddComponent<engine::Image>();
        return o;
    }
    // A toggle whose changes are written to `changes` as "<name>:<0|1>".
    engine::Toggle& MakeToggle(const std::string& name, Vec2 position) {
        auto* toggle = Clickable(name, position).AddComponent<engine::Toggle>();
        // The name is captured by value because the listener is called long after the parameter is
        // gone. All toggles write to one list, which is how a test sees the order of reports
        // between them.
        toggle->onValueChanged.AddListener(
            [this, name](bool on) { changes.push_back(name + (on ? ":1" : ":0")); });
        return *toggle;
    }
    std::vector<std::string> changes;

private:
    Object* canvas_ = nullptr;
};

TEST_F(UiControlsTest, ButtonCallsItsListenersInOrderWhileItIsOn) {
    Object& object = Clickable("Play", {});
    auto* button = object.AddComponent<engine::Button>();
    std::vector<int> calls;
    button->onClick.AddListener([&] { calls.push_back(1); });
    // The number returned is the handle for taking this one listener off again.
    int second = button->onClick.AddListener([&] { calls.push_back(2); });
    ui::Click(object);
    EXPECT_THAT(calls, ElementsAre(1, 2));

    button->onClick.RemoveListener(second);
    // The two switches are tried one at a time: first not interactable but enabled, then
    // interactable but disabled. Each must be enough to stop the click.
    button->interactable = false;
    ui::Click(object);
    button->interactable = true;
    button->SetEnabled(false);
    ui::Click(object);
    EXPECT_THAT(calls, ElementsAre(1, 2));
    button->SetEnabled(true);
    ui::Click(object);
    // Just one more 1 is added, as the second listener was removed earlier.
    EXPECT_THAT(calls, ElementsAre(1, 2, 1));
}

TEST_F(UiControlsTest, ToggleReportsOnlyRealChangesByClickOrCode) {
    engine::Toggle& sound = MakeToggle("Sound", {});
    Object& check = MakeRect("Check", sound.Owner(), {}, {40, 40});
    sound.graphic = check.AddComponent<engine::Image>();

    sound.SetIsOn(true);
    // Setting the value it already has changes nothing, so it is not reported a second time.
    sound.SetIsOn(true);
    EXPECT_THAT(changes, ElementsAre("Sound:1"));
    EXPECT_TRUE(sound.graphic->IsEnabled());

    // The state and the check mark still follow; it is the report alone that is left out, as the
    // next list shows.
    sound.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(sound.IsOn());
    EXPECT_FALSE(sound.graphic->IsEnabled());
    // The toggle is off here, so two clicks turn it on and off again and add one report each.
    ui::Click(sound.Owner());
    ui::Click(sound.Owner());
    EXPECT_THAT(changes, ElementsAre("Sound:1", "Sound:1", "Sound:0"));

    sound.interactable = false;
    ui::Click(sound.Owner());
    EXPECT_FALSE(sound.IsOn());
}

TEST_F(UiControlsTest, GroupSwitchesTheOthersOffBeforeReportingTheNewOne) {
    auto* group = Canvas().AddComponent<engine::ToggleGroup>();
    // The toggles are 200 wide and 300 apart, so a click on one cannot land on its neighbour.
    engine::Toggle& knight = MakeToggle("Knight", {-300, 0});
    engine::Toggle& archer = MakeToggle("Archer", {0, 0});
    engine::Toggle& dragon = MakeToggle("Dragon", {300, 0});
    for (engine::Toggle* t : {&knight, &archer, &dragon}) {
        t->SetGroup(group);
    }
    knight.SetIsOn(true);
    ui::Click(archer.Owner());
    // Knight:0 comes before Archer:1, so a listener that hears of the new choice finds the old one
    // already off.
    EXPECT_THAT(changes, ElementsAre("Knight:1", "Knight:0", "Archer:1"));

    changes.clear();
    // While allowSwitchOff is false, neither a click nor code can turn off the one toggle that is
    // on, and the refused change is not reported.
    ui::Click(archer.Owner());  // the one that is on stays on
    archer.SetIsOn(false);
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_TRUE(archer.IsOn());

    group->allowSwitchOff = true;
    ui::Click(archer.Owner());
    EXPECT_THAT(changes, ElementsAre("Archer:0"));
    EXPECT_FALSE(group->AnyTogglesOn());

    changes.clear();
    dragon.SetIsOn(true);
    group->allowSwitchOff = false;
    // This works even while allowSwitchOff is false, unlike switching off a single toggle, and it
    // still reports the change.
    group->SetAllTogglesOff();
    EXPECT_THAT(changes, ElementsAre("Dragon:1", "Dragon:0"));

    // A toggle that leaves the group is free again.
    changes.clear();
    knight.SetIsOn(true);
    // Dragon has to leave before it is turned on. Inside the group, turning it on would switch
    // Knight off.
    dragon.SetGroup(nullptr);
    dragon.SetIsOn(true);
    EXPECT_TRUE(knight.IsOn());
    EXPECT_THAT(group->Toggles(), ElementsAre(&knight, &archer));
}

TEST_F(UiControlsTest, TogglesFromATemplateJoinTheirGroup) {
    // In a reference "@" stands for the root of the template and "@Knight/Mark" for a path below
    // it. Archer has no isOn, so Knight starts as the one that is on.
    WriteAsset("Resources/Prefabs/UI/Units.json", R"({
      "name": "Units",
      "components": [{"type": "RectTransform", "sizeDelta": [600, 200]},
                     {"type": "ToggleGroup"}],
      "children": [
        {"name": "Knight", "components": [
          {"type": "RectTransform", "anchoredPosition": [-150, 0], "sizeDelta": [200, 200]},
          {"type": "Image"},
          {"type": "Toggle", "group": "@", "isOn": true, "graphic": "@Knight/Mark"}],
         "children": [{"name": "Mark", "components": [{"type": "RectTransform"},
                                                      {"type": "Image"}]}]},
        {"name": "Archer", "components": [
          {"type": "RectTransform", "anchoredPosition": [150, 0], "sizeDelta": [200, 200]},
          {"type": "Image"},
          {"type": "Toggle", "group": "@"}]}
      ]
    })");
    const Object* prototype = engine::Resources::LoadTemplate("Prefabs/UI/Units");
    // The prototype is dereferenced next, so a failed load has to end the test here.
    ASSERT_NE(prototype, nullptr);
    Object& units = engine::Instantiate(*prototype, &Canvas());
    auto* knight = units.GetTransform().Find("Knight")->GetComponent<engine::Toggle>();
    auto* archer = units.GetTransform().Find("Archer")->GetComponent<engine::Toggle>();
    // The reference must lead to the group of this copy, not to the one in the prototype it was
    // made from.
    EXPECT_EQ(knight->Group(), units.GetComponent<engine::ToggleGroup>());
    EXPECT_TRUE(knight->IsOn());
    // The listeners are added after the copy is made, so the starting state from the template is
    // not among the changes.
    knight->onValueChanged.AddListener([&](bool on) { changes.push_back(on ? "K:1" : "K:0"); });
    archer->onValueChanged.AddListener([&](bool on) { changes.push_back(on ? "A:1" : "A:0"); });

    ui::Click(units, "Archer");
    EXPECT_THAT(changes, ElementsAre("K:0", "A:1"));
    EXPECT_FALSE(knight->graphic->IsEnabled());
}

class UiSliderTest : public UiControlsTest {
protected:
    void SetUp() override {
        // The base SetUp makes the canvas that the track is placed on.
        UiControlsTest::SetUp();
        // A 500-wide track from x 290 to 790 at y 960, with its fill and a 40-wide handle.
        Object& object = MakeRect("Volume", Canvas(), {}, {500, 40});
        object.AddComponent<engine::Image>();  // the track's background takes the pointer
        slider = object.AddComponent<engine::Slider>();
        Object& fillArea = MakeRect("FillArea", object, {}, {});
        // The area takes the size of the track, so the anchors of the fill inside it, from 0 to 1,
        // are shares of the track's length.
        fillArea.GetComponent<engine::RectTransform>()->StretchOverParent();
        Object& fill = MakeRect("Fill", fillArea, {}, {});
        fill.AddComponent<engine::Image>();
        Object& handleArea = MakeRect("HandleArea", object, {}, {});
        handleArea.GetComponent<engine::RectTransform>()->StretchOverParent();
        Object& handle = MakeRect("Handle", handleArea, {}, {40, 0});
        handle.AddComponent<engine::Image>();
        slider->fillRect = fill.GetComponent<engine::RectTransform>();
        slider->handleRect = handle.GetComponent<engine::RectTransform>();
        // With 500 pixels for 10 units, 50 pixels along the track are one unit. The drag tests
        // reckon with this.
        slider->maxValue = 10;
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    engine::Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(UiSliderTest, ValueStaysWithinItsLimitsAndReportsRealChanges) {
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    slider->SetValue(3.2f);
    slider->SetValue(42);
    slider->SetValueWithoutNotify(-1);
    // 3.4 becomes 3 and is reported; 3.2 becomes 3 again and is not. 42 is cut to 10, and -1 is
    // cut to 0 without a report.
    EXPECT_THAT(values, ElementsAre(3, 10));
    EXPECT_EQ(slider->Value(), 0);

    slider->SetValue(4);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.4f);
    // A value of 4 out of 10 puts the right edge of the fill and the left anchor of the handle at
    // 0.4 of the track.
    EXPECT_EQ(slider->fillRect->anchorMax, Vec2(0.4f, 1));
    EXPECT_EQ(slider->handleRect->anchorMin, Vec2(0.4f, 0));
    // No SetValue follows, so the 4 set before must read as 2 through the changed limit alone.
    slider->maxValue = 2;  // narrowing the limits limits the value too
    EXPECT_EQ(slider->Value(), 2);
}

TEST_F(UiSliderTest, PressingAndDraggingAlongTheTrackSetsTheValue) {
    // 125 of 500 pixels is a quarter, and a quarter of 10 is 2.5.
    ui::PressAt({290 + 125, 960});  // a quarter along: the value jumps there
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    ui::MoveTo({290 + 250, 960});
    // The track ends at x 790, so the value stops at 10. The pointer being 10 pixels off the line
    // does not matter.
    ui::MoveTo({1000, 970});  // past the end
    ui::ReleaseAt({1000, 970});
    EXPECT_THAT(values, ElementsAre(2.5f, 5, 10));

    // Grabbing the handle off its centre keeps it under the finger.
    slider->SetValueWithoutNotify(5);
    values.clear();
    // At value 5 the handle's centre is at 540 and it spans 520 to 560, so 555 grabs it. Taken as
    // a press on the bare track, this would jump to 5.3; instead the 15 pixels are kept as an
    // offset, and moving 50 pixels adds exactly 1.
    ui::PressAt({540 + 15, 960});
    EXPECT_THAT(values, IsEmpty());
    ui::MoveTo({540 + 15 + 50, 960});
    ui::ReleaseAt({540 + 15 + 50, 960});
    EXPECT_THAT(values, ElementsAre(6));

    slider->interactable = false;
    // On a live slider this drag would end at 8.2, so a 6 shows that it was ignored.
    ui::DragFromTo({300, 960}, {700, 960});
    EXPECT_EQ(slider->Value(), 6);
}

}  // namespace
