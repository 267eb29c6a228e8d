// The value listeners: toggle changes (clicks, code, groups), the slider's value on release, and
// the drop-down list with its reused entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/widgets/drop_down_listener.h"
#include "game/widgets/new_drop_down_item.h"
#include "game/widgets/slider_listener.h"
#include "game/widgets/toggle_listener.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::Vec2;
using inkhold::SliderListener;
using inkhold::ToggleListener;
using testing::ElementsAre;
using testing::IsEmpty;
namespace ui = testing_support::ui;

// Base of the fixtures here: a canvas to build on and a list of strings in which callbacks leave
// their trace, so that a test compares order, object, parameter and value in one matcher.
class ValueListenersTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, before any object is made.
        GameTest::SetUp();
        canvas_ = &ui::MakeCanvas();
    }
    Object& Graphic(const std::string& name, Object& parent, Vec2 position, Vec2 size) {
        Object& o = ui::MakeRect(name, parent, position, size);
        // The image gives the rectangle a graphic for the simulated pointer to hit.
        o.AddComponent<engine::Image>();
        return o;
    }
    Object& Canvas() { return *canvas_; }

    // Writes "<object>:<text parameter>:<on|off>".
    ToggleListener::OnToggleCallBack Recording(const std::string& tag = "") {
        // The lambda holds `this` and its own copy of the tag, so it may outlive the call to
        // Recording but not the fixture. The tag tells two registrations on one object apart.
        return [this, tag](Object& obj, const std::any& param, bool v) {
            // The pointer form of any_cast gives null for an empty value or another type, which is
            // written as "none". A parameter must therefore be a std::string; a bare literal would
            // be stored as const char* and not be recognised.
            const auto* text = std::any_cast<std::string>(&param);
            calls.push_back(tag + obj.Name() + ":" + (text ? *text : "none") + ":" +
                            (v ? "on" : "off"));
        };
    }

    std::vector<std::string> calls;

private:
    Object* canvas_ = nullptr;
};

TEST_F(ValueListenersTest, InAGroupTheToggleGoingOffReportsBeforeTheOneComingOn) {
    auto* group = Canvas().AddComponent<engine::ToggleGroup>();
    Object& knight = Graphic("Knight", Canvas(), {-200, 0}, {150, 150});
    Object& archer = Graphic("Archer", Canvas(), {200, 0}, {150, 150});
    for (Object* item : {&knight, &archer}) {
        auto* toggle = item->AddComponent<engine::Toggle>();
        toggle->SetGroup(group);
    }
    // Knight is switched on before the listeners are registered, so this change leaves no entry in
    // `calls`.
    knight.GetComponent<engine::Toggle>()->SetIsOn(true);
    ToggleListener::SetToggleCallBack(knight, Recording(), std::string("0"));
    ToggleListener::SetToggleCallBack(archer, Recording(), std::string("1"));

    ui::Click(archer);
    // The click turns Archer on and the group turns Knight off. Both listeners report, and the
    // order of the two entries is what the test pins down.
    EXPECT_THAT(calls, ElementsAre("Knight:0:off", "Archer:1:on"));
    ui::Click(archer);  // the last one on stays on: no change, no report
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ValueListenersTest, AChangeByCodeReportsLikeAClickAndTheLatestRegistrationWins) {
    Object& sound = Graphic("SoundToggle", Canvas(), {}, {150, 150});
    auto* toggle = sound.AddComponent<engine::Toggle>();
    toggle->SetIsOn(true);  // set before registering, as the settings screen does
    ToggleListener::SetToggleCallBack(sound, Recording("old "), std::string("x"));
    // The second registration finds the listener of the first and replaces its callback and
    // parameter. Had the first one survived, entries would start with "old " and end their name
    // with x.
    ToggleListener& listener = ToggleListener::SetToggleCallBack(sound, Recording(), std::any());
    EXPECT_EQ(sound.GetComponents<ToggleListener>().size(), 1u);
    // The toggle is already on, yet registering doesn't report the current state.
    EXPECT_THAT(calls, IsEmpty());

    toggle->SetIsOn(false);
    toggle->SetIsOn(false);  // no real change
    ui::Click(sound);
    // Three actions give two entries: the first SetIsOn(false) reports off, the repeated one
    // changes nothing, and the click turns the toggle on again.
    EXPECT_THAT(calls, ElementsAre("SoundToggle:none:off", "SoundToggle:none:on"));

    listener.CallBack(false);  // at once, as if it had changed
    EXPECT_EQ(calls.back(), "SoundToggle:none:off");
    // CallBack runs the registered callback with the value it is given and leaves the toggle
    // alone, so "off" was reported while the toggle is still on.
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(ValueListenersTest, ARemovedListenerLeavesItsToggleWorking) {
    Object& sound = Graphic("SoundToggle", Canvas(), {}, {150, 150});
    auto* toggle = sound.AddComponent<engine::Toggle>();
    // Registration returns the listener it attached, which is destroyed here while the toggle
    // stays on the object.
    ToggleListener::SetToggleCallBack(sound, Recording(), std::any()).Destroy();
    Step();
    // This change comes after the listener is gone: the toggle must still take the new value, and
    // the recording callback must not run.
    toggle->SetIsOn(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_THAT(calls, IsEmpty());
}

// Adds a slider to the canvas. With 500 units of track for values 0 to 10, a pointer 125 along
// gives 2.5, 250 gives 5 and 400 gives 8.
class SliderListenerTest : public ValueListenersTest {
protected:
    void SetUp() override {
        ValueListenersTest::SetUp();
        // A 500-wide track from x 290 to 790 at y 960, values 0 to 10.
        track = &Graphic("Volume", Canvas(), {}, {500, 40});
        track->AddComponent<engine::Slider>()->maxValue = 10;
    }
    // Hides the toggle version of the base fixture, since the slider's callback takes a float.
    // to_string writes six decimals, so the expected strings are built with it as well.
    SliderListener::ValueChangeCallBack Recording(const std::string& tag = "") {
        return [this, tag](Object& trans, const std::any& param, float value) {
            const auto* text = std::any_cast<std::string>(&param);
            calls.push_back(tag + trans.Name() + ":" + (text ? *text : "none") + ":" +
                            std::to_string(value));
        };
    }
    Object* track = nullptr;
};

TEST_F(SliderListenerTest, OnlyTheReleaseReportsTheFinalValue) {
    SliderListener& listener =
        SliderListener::SetSliderListenerCallBack(*track, Recording(), std::string("vol"));
    // The press would give 2.5 and the two moves 5 and 8; none of these may be reported while the
    // pointer is still down.
    ui::PressAt({290 + 125, 960});
    ui::MoveTo({290 + 250, 960});
    ui::MoveTo({290 + 400, 960});
    EXPECT_THAT(calls, IsEmpty());
    ui::ReleaseAt({290 + 400, 960});
    EXPECT_THAT(calls, ElementsAre("Volume:vol:" + std::to_string(8.0f)));

    // Setting the value through the listener moves the slider but reports nothing, so the count
    // stays at the one entry from the release.
    listener.SetValue(3);
    EXPECT_FLOAT_EQ(track->GetComponent<engine::Slider>()->Value(), 3);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SliderListenerTest, TheFirstRegistrationStays) {
    SliderListener::SetSliderListenerCallBack(*track, Recording(), std::string("first"));
    // Unlike the toggle listener, a second registration on the same slider is ignored: the click
    // reports with the first callback and parameter, without the "second " tag.
    SliderListener::SetSliderListenerCallBack(*track, Recording("second "), std::string("x"));
    ui::ClickAt({290 + 250, 960});
    EXPECT_THAT(calls, ElementsAre("Volume:first:" + std::to_string(5.0f)));
}

TEST_F(SliderListenerTest, InitAttachesASliderWhereThereIsNone) {
    Object& bare = Graphic("Bare", Canvas(), {0, 300}, {500, 40});
    // The object has just an image here, and registering a callback is what attaches the slider.
    SliderListener::SetSliderListenerCallBack(bare, Recording(), std::any());
    ASSERT_NE(bare.GetComponent<engine::Slider>(), nullptr);
    ui::ClickAt({290 + 250, 960 + 300});
    // Half of the track gives 0.5 and not 5, because the attached slider runs from 0 to 1 and not
    // to the 10 set on the fixture's own track.
    EXPECT_THAT(calls, ElementsAre("Bare:none:" + std::to_string(0.5f)));
}

// A header with its label above a panel that holds a column of entries; the entry template sits
// in the column, inactive.
class DropDownTest : public ValueListenersTest {
protected:
    void SetUp() override {
        ValueListenersTest::SetUp();
        Object& header = Graphic("Quality", Canvas(), {0, 400}, {400, 80});
        Object& label = ui::MakeRect("Label", header, {}, {400, 80});
        Object& content = Graphic("Content", Canvas(), {0, 0}, {400, 600});
        // The panel starts inactive, which is its closed state.
        content.SetActive(false);
        column = &ui::MakeRect("Column", content, {}, {400, 500});
        auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
        layout->spacing = 10;
        layout->padding.top = 5;
        Object& item = Graphic("Item", *column, {}, {400, 50});
        ui::MakeRect("Text", item, {}, {400, 50}).AddComponent<engine::Text>();
        item.SetActive(false);

        // The listener's references are filled in before Init, then the callback and the options
        // follow, and AddDropDownOver closes the list of options. The tests start from this
        // finished state.
        list = header.AddComponent<inkhold::DropDownListener>();
        list->Content = content.GetComponent<engine::RectTransform>();
        list->Item = item.GetComponent<engine::RectTransform>();
        list->Label = label.AddComponent<engine::Text>();
        list->Init();
        list->SetDropDownCallBack([this](int32_t index) { chosen.push_back(index); });
        for (const char* option : {"A", "B", "C"}) {
            list->AddDropDownOption(option);
        }
        list->AddDropDownOver();
    }
    Object& Header() { return list->Owner(); }
    Object& Content() { return list->Content->Owner(); }
    std::string LabelText() { return list->Label->text; }
    // The shown entries' texts, in the column's order.
    std::vector<std::string> Entries() {
        // The column also holds the inactive template and may hold spare entries from an earlier
        // opening, so inactive children are left out.
        std::vector<std::string> out;
        for (Object* child : column->GetTransform().Children()) {
            if (child->ActiveSelf() && child->GetComponent<inkhold::NewDropDownItem>()) {
                out.push_back(child->GetComponentInChildren<engine::Text>()->text);
            }
        }
        return out;
    }
    // Finds a shown entry by its text, because its position changes with the option that is
    // currently selected and left out.
    Object* Entry(const std::string& text) {
        for (Object* child : column->GetTransform().Children()) {
            if (child->ActiveSelf() &&
                child->GetComponentInChildren<engine::Text>()->text == text) {
                return child;
            }
        }
        ADD_FAILURE() << "no entry " << text;
        return nullptr;
    }

    inkhold::DropDownListener* list = nullptr;
    Object* column = nullptr;
    std::vector<int32_t> chosen;
};

TEST_F(DropDownTest, OpeningListsTheOtherOptionsAndChoosingReportsTheIndex) {
    EXPECT_EQ(LabelText(), "A");
    // SetIndex stores the choice without touching the label; opening the panel below brings the
    // label up to B.
    list->SetIndex(1);
    EXPECT_EQ(LabelText(), "A");  // not until the panel opens

    ui::Click(Header());
    EXPECT_TRUE(Content().ActiveSelf());
    EXPECT_EQ(LabelText(), "B");
    // The selected option B is missing from the list, which offers what can be changed to.
    EXPECT_THAT(Entries(), ElementsAre("A", "C"));
    EXPECT_FALSE(list->Item->Owner().ActiveSelf());
    // Two entries of 50 with 10 between; the panel adds twice the spacing and the top padding.
    EXPECT_FLOAT_EQ(column->GetComponent<engine::RectTransform>()->Size().y, 110);
    // 110 for the entries, 2 x 10 for the spacing and 5 for the top padding make 135.
    EXPECT_FLOAT_EQ(list->Content->Size().y, 135);

    // Counts active and inactive children alike, template included, to compare with the second
    // opening.
    const size_t copies = column->GetTransform().Children().size();
    ui::Click(*Entry("C"));
    EXPECT_FALSE(Content().ActiveSelf());
    // C is the second entry shown, but the callback gets 2, its index among the options A, B and
    // C.
    EXPECT_THAT(chosen, ElementsAre(2));
    EXPECT_EQ(LabelText(), "C");

    ui::Click(Header());
    EXPECT_THAT(Entries(), ElementsAre("A", "B"));
    // An equal count means that the second opening refilled the existing entries with A and B and
    // made no further copies.
    EXPECT_EQ(column->GetTransform().Children().size(), copies);  // the entries were reused
}

TEST_F(DropDownTest, ClickingTheHeaderOfAnOpenPanelClosesItQuietly) {
    ui::Click(Header());
    // The second click on the header closes the panel without a choice, so the callback stays
    // silent and the label keeps A.
    ui::Click(Header());
    EXPECT_FALSE(Content().ActiveSelf());
    EXPECT_THAT(chosen, IsEmpty());
    EXPECT_EQ(LabelText(), "A");

    ui::Click(Header());
    // The mask handler is called directly here and closes the panel under the same rule.
    list->onMaskClicked();
    EXPECT_FALSE(Content().ActiveSelf());
    EXPECT_THAT(chosen, IsEmpty());
}

}  // namespace
