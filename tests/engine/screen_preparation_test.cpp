// A screen laid out ahead from its templates: it lists what the screen draws once opened on its
// canvas, and nothing of its copies runs or enters the world.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_preparation.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"
#include "support/test_components.h"

namespace {

using engine::Object;
using engine::UiDrawItem;

// Compares two routes to the same draw list. One lays a screen out ahead from its templates and
// hands the items over once; the other instantiates the templates, parents the screen to the
// canvas and collects what is drawn. The fixture writes both templates as JSON assets and loads
// them, so the tests share one canvas and one screen. The journal of the test components and the
// world's object count show whether preparing ran or added anything.
constexpr const char* kCanvas = R"({
  "name": "Root",
  "components": [{"type": "RectTransform"},
                 {"type": "Canvas", "referenceResolution": [1080, 1920], "screenFit": "SafeColumn"}]
})";

// A column of a panel, a label sized by its text and a button: the layout group and the fitter
// place them, so that a copy laid out differently from the screen would show it.
constexpr const char* kScreen = R"({
  "name": "Menu",
  "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                  "sizeDelta": [300, 200]},
                 {"type": "Recorder", "label": "menu"},
                 {"type": "VerticalLayoutGroup", "spacing": 20, "padding": [40, 40, 60, 60]}],
  "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 300]},
      {"type": "Image", "sprite": "Sprites/UI/Panel"}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]},
      {"type": "Text", "text": "Soldiers", "fontSize": 56},
      {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize",
       "verticalFit": "PreferredSize"}]},
    {"name": "Start", "transform": {"scale": [1.5, 1.5, 1]}, "components": [
      {"type": "RectTransform", "sizeDelta": [480, 160]},
      {"type": "Image", "sprite": "Sprites/UI/RoundedButton"}]}
  ]
})";

class ScreenPreparationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Ui::Install();
        EngineTest::SetUp();
        // The Menu template names a Recorder, one of the test components, so their types are
        // registered before the templates are loaded.
        testing_support::RegisterTestComponents();
        UseScratchCopyOfAssets();
        WriteAsset("Resources/Prefabs/Test/Root.json", kCanvas);
        WriteAsset("Resources/Prefabs/Test/Menu.json", kScreen);
        canvas = engine::Resources::LoadTemplate("Prefabs/Test/Root");
        screen = engine::Resources::LoadTemplate("Prefabs/Test/Menu");
        // The tests dereference both pointers unchecked; a fatal failure in SetUp keeps gtest from
        // running the test body.
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(screen, nullptr);
    }

    const Object* canvas = nullptr;
    const Object* screen = nullptr;
};

TEST_F(ScreenPreparationTest, ListsWhatTheOpenedScreenDrawsAndRunsNothingOfIt) {
    // Counted before preparing, so that copies left behind in the world would show as a
    // difference.
    const size_t objects = engine::World::Get().ObjectCount();
    testing_support::Journal().clear();
    ASSERT_TRUE(engine::Ui::PrepareScreen(*canvas, *screen));
    // The Menu root carries a Recorder, which would write here if its copy were run.
    EXPECT_TRUE(testing_support::Journal().empty());
    EXPECT_EQ(engine::World::Get().ObjectCount(), objects);
    const std::vector<UiDrawItem> ahead = engine::Ui::TakeItemsToPrepare();
    EXPECT_TRUE(engine::Ui::TakeItemsToPrepare().empty()) << "taken once";

    // Opened as a screen is: over the whole canvas.
    Object& root = engine::Instantiate(*canvas);
    Object& opened = engine::Instantiate(*screen);
    auto* rect = opened.GetComponent<engine::RectTransform>();
    // KeepLocal leaves the copy's own rect values alone while it changes parent; the stretch then
    // replaces the template's 300 by 200 rect with the whole canvas. The list made ahead must
    // reflect that stretched size.
    rect->SetParent(&root, engine::Placement::KeepLocal);
    rect->StretchOverParent();
    const std::vector<UiDrawItem> shown = engine::Ui::CollectDrawList();

    // One item each for the panel image, the label text and the button image; the Menu root draws
    // nothing itself. Both sizes are asserted because the loop indexes the two lists together.
    ASSERT_EQ(ahead.size(), 3u);
    ASSERT_EQ(ahead.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].object->Name());
        // An item made ahead has no object in the world to point to, so the trace takes its name
        // from the opened screen.
        EXPECT_EQ(ahead[i].object, nullptr);
        EXPECT_EQ(ahead[i].kind, shown[i].kind);
        EXPECT_EQ(ahead[i].sprite, shown[i].sprite);
        EXPECT_EQ(ahead[i].font, shown[i].font);
        EXPECT_FLOAT_EQ(ahead[i].pixelSize, shown[i].pixelSize);
        // The axes are compared as well as the corners, since the button is enlarged by its
        // transform's scale of 1.5 and not by its sizeDelta.
        for (auto [a, b] : {std::pair{ahead[i].rect.min, shown[i].rect.min},
                            std::pair{ahead[i].rect.max, shown[i].rect.max},
                            std::pair{ahead[i].toScreen.axisX, shown[i].toScreen.axisX},
                            std::pair{ahead[i].toScreen.axisY, shown[i].toScreen.axisY}}) {
            EXPECT_NEAR(a.x, b.x, 1e-3f);
            EXPECT_NEAR(a.y, b.y, 1e-3f);
        }
    }
    // Two null pointers would also have compared equal above, so the panel's sprite and the
    // label's font must really be there.
    EXPECT_NE(ahead[0].sprite, nullptr);
    EXPECT_NE(ahead[1].font, nullptr);
}

TEST_F(ScreenPreparationTest, ACanvasTemplateWithoutACanvasIsReportedAndKeepsNothing) {
    // The Menu template takes the canvas's place here, as it has no Canvas component.
    EXPECT_FALSE(engine::Ui::PrepareScreen(*screen, *screen));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no Canvas"), 1);
    EXPECT_TRUE(engine::Ui::TakeItemsToPrepare().empty());
}

}  // namespace
