// The window's scene tree overlay: which object lies under a point (the UI over the world, topmost
// first, inactive objects and non-targets passed over), the exact text written for a small tree,
// and the panel's place, freezing, scrolling and clipping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_readout.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_pick.h"
#include "engine/ui/tree_overlay.h"
#include "engine/ui/tree_text.h"
#include "support/engine_test.h"
#include "support/test_components.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using testing_support::ui::MakeCanvas;
using testing_support::ui::MakeRect;

// A behaviour whose live fields are one of each kind.
class Probe : public engine::Behaviour {
    ENGINE_COMPONENT(Probe)
    float hp = 12.5f;
    // The quotes and the line break must come out escaped, or one component would spread over two
    // lines of the tree text.
    std::string label = "Bob \"B\"\nII";
    bool on = true;
    // The middle value is small enough to round to zero, and the expected text shows it as 0,
    // without a minus sign.
    Vec3 spot{1, -0.004f, 2.25f};
    float speed = 0.5f;
    engine::Ref<engine::Object> buddy;
};

// Live fields, and template fields of which one has a live field's name.
void registerProbe() {
    // HP differs from the live field hp in case alone, and the expected text has it once, from the
    // readout. The fields speed and buddy have no live counterpart, so they follow after the live
    // ones.
    engine::ComponentRegistry::Get()
        .Register<Probe>()
        .Field("HP", &Probe::hp)
        .Field("speed", &Probe::speed)
        .Field("buddy", &Probe::buddy);
    engine::FieldReadout::Register<Probe>([](const Probe& probe, engine::ReadoutFields& out) {
        using V = engine::ReadoutValue;
        // The order of these calls is the order in the written line, and the names given here are
        // what is shown, whatever the members are called.
        out.Add("hp", V::Number(probe.hp))
            .Add("label", V::Text(probe.label))
            .Add("target", V::Null())
            .Add("on", V::Bool(probe.on))
            .Add("spot", V::Of(probe.spot));
    });
}

// KeepLocal leaves the new object's local placement as it was, so the numbers a test sets or
// expects for a child are relative to its parent.
Object& child(Object& parent, const char* name) {
    Object& made = World::Get().CreateObject(name);
    made.SetParent(&parent, engine::Placement::KeepLocal);
    return made;
}

std::vector<std::string> texts(const std::vector<engine::TreeLine>& lines) {
    std::vector<std::string> out;
    for (const engine::TreeLine& line : lines) {
        out.push_back(line.text);
    }
    return out;
}

// Builds one scene for the picking and the overlay tests: overlapping images on two canvases, and
// crates seen by a camera from above. The tests find the objects again by name, so renaming one
// here breaks lookups and expected texts further down.
class PointerPickTest : public testing_support::EngineTest {
protected:
    // The headless screen is 1080 x 1920, the canvases' reference: one canvas unit a pixel, the
    // canvas's centre at (540, 960).
    static Vec2 Screen(Vec2 canvasPoint) { return Vec2{540, 960} + canvasPoint; }

    void SetUp() override {
        EngineTest::SetUp();
        // Made first but sorted above the canvas made after it.
        Object& popup = MakeCanvas("Popup", 5);
        MakeRect("Toast", popup, {0, -150}, {100, 100}).AddComponent<engine::Image>();
        Object& canvas = MakeCanvas("Canvas");
        // Back reaches 200 units to each side of the centre, so the images below and Toast lie
        // over it, and a point that one of them does not take falls through to Back.
        MakeRect("Back", canvas, {0, 0}, {400, 400}).AddComponent<engine::Image>();
        MakeRect("Front", canvas, {100, 0}, {200, 200}).AddComponent<engine::Image>();
        Object& hidden = MakeRect("Hidden", canvas, {-100, 0}, {200, 200});
        hidden.AddComponent<engine::Image>();
        hidden.SetActive(false);
        MakeRect("Glass", canvas, {0, 150}, {100, 100})
            .AddComponent<engine::Image>()
            ->raycastTarget = false;

        Object& eye = World::Get().CreateObject("Eye");
        eye.GetTransform().SetPosition({0, 10, 0});
        // With the camera 10 units up and turned down, the crates spread over the screen by their
        // x and z.
        eye.GetTransform().SetLocalEulerAngles({90, 0, 0});  // looking straight down
        camera_ = eye.AddComponent<engine::Camera>();
        crate("Under the UI", {-0.6f, 0, 0});
        crate("Crate", {0, 0, 3});
        crate("Stowed", {0, 0, -3}).SetActive(false);
    }

    Object& crate(const char* name, Vec3 at) {
        Object& o = World::Get().CreateObject(name);
        o.GetTransform().SetPosition(at);
        // The crates have no UI graphic. The collider is what gives the pick something to hit in
        // the world.
        o.AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        return o;
    }
    Vec2 OnScreen(Vec3 world) const {
        Vec3 p = camera_->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    engine::Camera* camera_ = nullptr;
};

TEST_F(PointerPickTest, TheUiComesBeforeTheWorldAndTheTopmostWins) {
    struct Case {
        const char* where;
        Vec2 point;
        const char* picked;  // "" for nothing
        engine::PickedFrom from;
    };
    using From = engine::PickedFrom;
    // The first four points each lie on Back and on one more image, so the name picked tells which
    // rule decided. Front spans x 0 to 200 and Hidden x -200 to 0, which puts (150, 0) in the one
    // and (-150, 0) in the other.
    const Case cases[] = {
        {"Front, drawn after Back", Screen({150, 0}), "Front", From::Ui},
        {"Hidden is inactive: Back below it", Screen({-150, 0}), "Back", From::Ui},
        {"Glass takes no pointer", Screen({0, 150}), "Back", From::Ui},
        {"Toast's canvas sorts above", Screen({0, -150}), "Toast", From::Ui},
        {"a crate under the UI", OnScreen({-0.6f, 0, 0}), "Back", From::Ui},
        {"a crate where no UI is", OnScreen({0, 0, 3}), "Crate", From::World},
        {"an inactive crate", OnScreen({0, 0, -3}), "", From::Nothing},
        {"nothing at all", {20, 20}, "", From::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        engine::PointerPick pick = engine::PickObjectAt(c.point);
        EXPECT_EQ(pick.from, c.from);
        // A pick of nothing has a null object, which is compared as an empty name instead of being
        // followed.
        EXPECT_EQ(pick.object ? pick.object->Name() : "", c.picked);
    }
    // The crate was there all along, behind the canvas.
    World::Get().Find("Canvas")->SetActive(false);
    // The same point gave Back in the table above. With the canvas inactive its images no longer
    // take the pointer and the crate behind them is found.
    EXPECT_EQ(engine::PickObjectAt(OnScreen({-0.6f, 0, 0})).object,
              World::Get().Find("Under the UI"));
}

// The text of a row of the panel (its glyphs, spaces left out).
std::string rowText(const engine::UiDrawItem& item) {
    std::string out;
    for (const engine::UiGlyph& glyph : item.glyphs) {
        // Signs outside ASCII, such as the arrow and the ellipsis, are dropped, because they would
        // not survive the cast to a single char.
        if (glyph.codepoint < 128) {
            out += static_cast<char>(glyph.codepoint);
        }
    }
    return out;
}

// Keeps the text items in drawing order and drops the other kinds, so that an index into the
// result counts rows of text.
std::vector<engine::UiDrawItem> textItems(const std::vector<engine::UiDrawItem>& items) {
    std::vector<engine::UiDrawItem> out;
    for (const engine::UiDrawItem& item : items) {
        if (item.kind == engine::UiDrawKind::Text) {
            out.push_back(item);
        }
    }
    return out;
}

using TreeOverlayTest = PointerPickTest;

TEST_F(TreeOverlayTest, ThePanelTakesTheHalfAwayFromThePointerAndFreezes) {
    engine::TreeOverlay overlay;
    std::vector<engine::UiDrawItem> items;
    overlay.AddDrawItems(items, 1080, 1920);
    EXPECT_TRUE(items.empty()) << "closed, it draws nothing";

    overlay.Toggle();
    // The point is (690, 1010) in pixels. That is above the middle at 960, so the panel goes to
    // the lower half and the check at y 100 hits it while the one at y 1800 does not.
    overlay.FollowPoint(Screen({150, 50}));  // Front, above the middle of an upright screen
    overlay.AddDrawItems(items, 1080, 1920);
    EXPECT_THAT(texts(overlay.Lines()), testing::Contains("  Front ◀"));
    EXPECT_TRUE(overlay.Covers({540, 100}));
    EXPECT_FALSE(overlay.Covers({540, 1800}));

    overlay.FollowPoint(Vec2{900, 200});  // the bottom of the screen: the panel goes up
    items.clear();
    overlay.AddDrawItems(items, 1080, 1920);
    EXPECT_TRUE(overlay.Covers({540, 1800}));
    EXPECT_THAT(texts(overlay.Lines()), testing::Contains("Nothing under the pointer"));

    // Wide, the panel takes the side away from the pointer.
    overlay.FollowPoint(Vec2{100, 500});
    // The draw items pile up from here on without harm to the checks, which read the overlay's
    // lines and its covered area. The pointer at x 100 is in the left half of 1920, so the panel
    // goes right.
    overlay.AddDrawItems(items, 1920, 1080);
    EXPECT_TRUE(overlay.Covers({1800, 500}));
    EXPECT_FALSE(overlay.Covers({100, 500}));

    // Frozen, it keeps the object and the place while the pointer goes onto the panel.
    overlay.FollowPoint(Screen({0, -150}));
    // This point is (540, 810), below the middle, so the panel goes up. Drawing before the freeze
    // gives it Toast and the upper half to hold on to.
    overlay.AddDrawItems(items, 1080, 1920);
    overlay.ToggleFreeze();
    // Unfrozen, this point in the upper half would send the panel down and Toast would no longer
    // be the object shown.
    overlay.FollowPoint(Vec2{540, 1800});
    overlay.AddDrawItems(items, 1080, 1920);
    EXPECT_THAT(texts(overlay.Lines()), testing::Contains("  Toast ◀"));
    EXPECT_TRUE(overlay.Covers({540, 1800}));
    // Its fields stay live.
    World::Get().Find("Toast")->GetComponent<engine::Image>()->fillAmount = 0.25f;
    overlay.AddDrawItems(items, 1080, 1920);
    EXPECT_THAT(texts(overlay.Lines()), testing::Contains(testing::HasSubstr("fillAmount 0.25")));
    World::Get().Find("Toast")->Destroy();
    // The destroyed object is gone once the frame has run. The frozen overlay must then say so
    // instead of reading the fields of an object that no longer exists.
    Step();
    overlay.AddDrawItems(items, 1080, 1920);
    EXPECT_THAT(texts(overlay.Lines()), testing::Contains("The frozen object is gone"));

    overlay.Toggle();
    items.clear();
    overlay.AddDrawItems(items, 1080, 1920);
    EXPECT_TRUE(items.empty());
    // The very point the open panel covered a moment ago. Closing gives the area back even though
    // the overlay was frozen.
    EXPECT_FALSE(overlay.Covers({540, 1800}));
}

TEST_F(TreeOverlayTest, ALongListScrollsWithinThePanelAndNoRowLeavesIt) {
    Object& crowd = *World::Get().Find("Back");
    // Sixty children are more than half a screen can list, and the last name, Row59, marks the end
    // of the list.
    for (int i = 0; i < 60; ++i) {
        MakeRect("Row" + std::to_string(i), crowd, {0, 0}, {1, 1});
    }
    engine::Screen::SetSize(540, 960);  // the canvas at half scale, its centre at (270, 480)
    engine::TreeOverlay overlay;
    overlay.Toggle();
    // At half scale this is the canvas point (-140, 160): 70 pixels left of the centre and 80
    // above it, doubled. It lies on Back but outside Front, Glass and Toast.
    overlay.FollowPoint(Vec2{200, 560});  // Back, above the middle: the panel takes the bottom
    auto draw = [&] {
        std::vector<engine::UiDrawItem> items;
        overlay.AddDrawItems(items, 540, 960);
        return textItems(items);
    };
    const std::vector<engine::UiDrawItem> first = draw();
    // Stops the test here if rows are missing, since the lines below take the last row and the one
    // at index 2.
    ASSERT_GT(first.size(), 4u);
    for (const engine::UiDrawItem& row : first) {
        for (const engine::UiGlyph& glyph : row.glyphs) {
            // The panel has the lower half of a 540 by 960 screen, so a row's glyphs must start
            // between x 0 and 540 and between y 0 and 480.
            EXPECT_TRUE(glyph.pen.x >= 0 && glyph.pen.x < 540 && glyph.pen.y > 0 &&
                        glyph.pen.y < 480)
                << rowText(row) << " at " << glyph.pen.x << ", " << glyph.pen.y;
        }
    }
    EXPECT_THAT(rowText(first.back()), testing::HasSubstr("rowsbelow"));

    overlay.Scroll(5);
    const std::vector<engine::UiDrawItem> scrolled = draw();
    // Two rows of text stay above the scrolled part, so the count of hidden rows stands at index
    // 2. The name has no spaces because rowText leaves them out.
    EXPECT_EQ(rowText(scrolled[2]), "5rowsabove");
    EXPECT_EQ(scrolled.size(), first.size());
    // Past the end it stops at the last row.
    overlay.Scroll(100000);
    const std::vector<engine::UiDrawItem> last = draw();
    EXPECT_THAT(rowText(last.back()), testing::Not(testing::HasSubstr("rowsbelow")));
    std::vector<std::string> lastRows;
    for (const engine::UiDrawItem& row : last) {
        lastRows.push_back(rowText(row));
    }
    // Seeing the last child proves that the scroll stopped at the end and did not run past it into
    // an empty panel.
    EXPECT_THAT(lastRows, testing::Contains("Row59"));
}

class TreeTextTest : public testing_support::EngineTest {};

TEST_F(TreeTextTest, WritesAncestorsTheObjectItsChildrenAndTheirFields) {
    // The readout and the template fields must be known before the tree is described, or Probe
    // would have no values to show.
    registerProbe();
    Object& root = World::Get().CreateObject("Root");
    Object& holder = child(root, "Holder");
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    Object& picked = child(holder, "Picked");
    // The world position is the holder's plus this one: (10, 0, 0) + (1, 2, 3) = (11, 2, 3). Kid
    // and Grandchild sit at local zero and so show the same world position, while their rotation
    // and scale are their own, untouched by the 90 degrees and the 2 set here.
    picked.GetTransform().SetLocalPosition({1, 2, 3});
    picked.GetTransform().SetLocalEulerAngles({0, 90, 0});
    picked.GetTransform().SetLocalScale({2, 2, 2});
    picked.AddComponent<Probe>()->buddy = &root;
    picked.AddComponent<testing_support::Recorder>();
    Object& kid = child(picked, "Kid");
    kid.AddComponent<Probe>()->SetEnabled(false);
    kid.SetActive(false);
    Object& grandchild = child(kid, "Grandchild");
    // These two lie one level deeper than the text goes, so they appear as a count in place of two
    // lines.
    child(grandchild, "Leaf");
    child(grandchild, "Leaf");
    // Picked is active itself and therefore gets "[inactive parent]". Kid was switched off
    // directly and keeps the plain "[inactive]" although it has an inactive ancestor too.
    holder.SetActive(false);

    // The match is on the full list in order. Two raw strings with no comma between them are one
    // expected line, so a comma added there would split it into two. Ancestors give their names
    // alone, without position or components.
    EXPECT_THAT(
        texts(engine::DescribeObject(picked)),
        testing::ElementsAre(
            "Root", "  Holder  [inactive]", "    Picked ◀  [inactive parent]",
            "      position (11, 2, 3)  local (1, 2, 3)  rotation (0, 90, 0)  scale (2, 2, 2)",
            R"(      Probe  hp 12.5  label "Bob \"B\"\nII"  target none  on true  spot (1, 0, 2.25))"
            R"(  speed 0.5  buddy "Root")",
            "      Recorder", "      Kid  [inactive]",
            "        position (11, 2, 3)  local (0, 0, 0)  rotation (0, 0, 0)  scale (1, 1, 1)",
            R"(        Probe [disabled]  hp 12.5  label "Bob \"B\"\nII"  target none  on true)"
            R"(  spot (1, 0, 2.25)  speed 0.5  buddy none)",
            "        Grandchild  [inactive parent]",
            "          position (11, 2, 3)  local (0, 0, 0)  rotation (0, 0, 0)  scale (1, 1, 1)",
            "          … 2 children"));

    engine::TreeTextOptions few;
    // The cut counts objects, not lines: Root, Holder and Picked fit, which leaves Kid, Grandchild
    // and the two leaves, 4 in all.
    few.maxLines = 5;
    EXPECT_THAT(texts(engine::DescribeObject(picked, few)),
                testing::Contains("… 4 more objects not shown"));
}

}  // namespace
