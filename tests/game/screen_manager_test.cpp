// Screens opened by name under the persistent UI root, with depths by layer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"

namespace {

using inkhold::UIBase;
using inkhold::UILayer;
using inkhold::UIManager;

// Opens and closes screens by name through UIManager and checks the callbacks they receive, their
// depths and their place in the object tree. SetUp writes small prefabs whose JournalScreen
// component logs each callback as "name.callback" into this list. The manager builds the screens
// from those prefabs, so they have no link to the fixture and share a function-local static
// instead. That list outlives a single test, which is why SetUp clears it.
std::vector<std::string>& screenCalls() {
    static std::vector<std::string> calls;
    return calls;
}

class JournalScreen : public UIBase {
    ENGINE_COMPONENT(JournalScreen)
    void OnOpen(const std::vector<std::any>& param) override {
        UIBase::OnOpen(param);
        screenCalls().push_back(Owner().Name() + ".OnOpen");
    }
    void OnClose(const std::vector<std::any>&) override {
        screenCalls().push_back(Owner().Name() + ".OnClose");
    }
    void OnRefresh() override { screenCalls().push_back(Owner().Name() + ".OnRefresh"); }
};

class ScreenManagerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Must precede any Open, since the prefabs name this type as text. JournalScreen declares
        // no Layer of its own; the prefab's Layer value relies on the inherited UIBase
        // registration.
        engine::ComponentRegistry::Get().Register<JournalScreen>().Inherit<UIBase>();
        screenCalls().clear();
        WriteAsset("Resources/Prefabs/UI/UIRoot.json",
                   R"({"components": [{"type": "RectTransform"}, {"type": "Canvas"}]})");
        for (const char* name : {"A", "B", "C", "MainUI", "SettingUI"}) {
            Screen(name, "Midle");
        }
        Screen("Popup", "Top");
        // Has a canvas but no screen component, for the case where Open must refuse a prefab.
        WriteAsset("Resources/Prefabs/UI/NoScreen.json",
                   R"({"components": [{"type": "RectTransform"}, {"type": "Canvas"}]})");
    }
    void Screen(const std::string& name, const std::string& layer) {
        WriteAsset("Resources/Prefabs/UI/" + name + ".json",
                   R"({"components": [{"type": "RectTransform", "sizeDelta": [10, 10]},
                       {"type": "Canvas"}, {"type": "JournalScreen", "Layer": ")" +
                       layer + R"("}]})");
    }
    int Depth(const std::string& name) { return UIManager::Instance().GetUI(name)->Depth(); }
    UIManager& ui() { return UIManager::Instance(); }
};

TEST_F(ScreenManagerTest, DepthsStackWithinLayersAndClosingRefreshesTheNewTop) {
    ui().Open("MainUI", {});
    ui().Open("SettingUI", {});
    EXPECT_EQ(Depth("MainUI"), 1010);
    // Screens in the middle layer count up from 1000 in tens: 1010 for the first, 1020 for the
    // second.
    EXPECT_EQ(Depth("SettingUI"), 1020);
    ui().Close("SettingUI", {});
    EXPECT_THAT(screenCalls(), testing::ElementsAre("MainUI.OnOpen", "SettingUI.OnOpen",
                                                    "SettingUI.OnClose", "MainUI.OnRefresh"));
    EXPECT_FALSE(ui().IsUIOpened("SettingUI"));
    screenCalls().clear();
    ui().Close("MainUI", {});  // the only screen of its layer: nobody is refreshed
    EXPECT_THAT(screenCalls(), testing::ElementsAre("MainUI.OnClose"));
}

TEST_F(ScreenManagerTest, ClosingDoesNotRenumberAndTopLayerDrawsAbove) {
    ui().Open("A", {});
    ui().Open("B", {});
    ui().Close("A", {});
    ui().Open("C", {});
    // The new depth follows the highest open screen, B at 1020, and not the number of open
    // screens. Counting would give C 1020 as well and tie it with B.
    EXPECT_EQ(Depth("C"), 1030);
    ui().Open("Popup", {});
    EXPECT_EQ(Depth("Popup"), 2010);
    // Popup is drawn higher at 2010, but the query looks at one layer only, so C is still the top
    // of this one.
    EXPECT_EQ(ui().GetTopUI(UILayer::Midle), ui().GetUI("C"));
    EXPECT_EQ(ui().GetTopUI(UILayer::Bottom), nullptr);
}

TEST_F(ScreenManagerTest, ScreensHangStretchedUnderThePersistentRoot) {
    ui().Open("MainUI", {});
    engine::Object* screen = ui().GetUITrans("MainUI");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Parent(), ui().UIRoot());
    EXPECT_EQ(screen->Name(), "MainUI");
    auto* rect = screen->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin, engine::Vec2(0, 0));
    EXPECT_EQ(rect->anchorMax, engine::Vec2(1, 1));
    // The prefab asks for 10 by 10, so zero here shows that opening overwrote it. With the anchors
    // at opposite corners, a zero sizeDelta makes the screen exactly as large as its parent.
    EXPECT_EQ(rect->sizeDelta, engine::Vec2(0, 0));
    EXPECT_TRUE(screen->GetComponent<engine::Canvas>()->overrideSorting);
    WriteAsset("Scenes/Other.json", R"({"objects": []})");
    // The new scene holds no objects, so whatever is found afterwards was carried over from before
    // the load.
    engine::Scenes::Load("Other");
    Step();
    EXPECT_TRUE(ui().IsUIOpened("MainUI"));
    EXPECT_NE(engine::World::Get().Find("UIRoot/MainUI"), nullptr);
}

TEST_F(ScreenManagerTest, TheThreeLogLines) {
    ui().Open("MainUI", {});
    ui().Open("MainUI", {});
    ui().Close("Nothing", {});
    ui().Open("NoScreen", {});
    // The odd spelling is part of the logged text and has to match it.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "this ui is already opend! MainUI"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "this ui is not opened! : Nothing"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "this ui has no the component:uibase"), 1);
    // The second Open of MainUI is only logged: the screen that is already open gets no further
    // OnOpen.
    EXPECT_THAT(screenCalls(), testing::ElementsAre("MainUI.OnOpen"));
    EXPECT_FALSE(ui().IsUIOpened("NoScreen"));
}

TEST_F(ScreenManagerTest, CloseAllClosesWithoutRefreshing) {
    ui().Open("A", {});
    ui().Open("B", {});
    ui().CloseAll();
    // Screens close in the order they were opened. B is still open when A closes, yet it gets no
    // OnRefresh, unlike the screen left on top after a single Close.
    EXPECT_THAT(screenCalls(),
                testing::ElementsAre("A.OnOpen", "B.OnOpen", "A.OnClose", "B.OnClose"));
    EXPECT_TRUE(ui().OpenScreenNames().empty());
}

}  // namespace
