// The development components: a test scene that starts a level directly, the frame-rate display
// and the blinking image.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/draw/blin_out_area.h"
#include "game/draw/test_ai.h"
#include "game/draw/test_scene.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using inkhold::GameController;
using inkhold::LevelState;
namespace ui = testing_support::ui;

Object& Make(const char* name) {
    return engine::World::Get().CreateObject(name);
}

// One way into the test level: starting in the target scene itself or in another that has to be
// left first.
struct StartCase {
    const char* startScene;  // the scene the test scene component sits in
    // Counted after the first frame, which every case runs: 0 means the level is in place by then,
    // 3 means it takes four frames in all.
    int framesToPlace;       // until the level is under "LogicRoot"
};

class TestSceneTest : public testing_support::GameTest,
                      public testing::WithParamInterface<StartCase> {};

TEST_P(TestSceneTest, StartsItsLevelWithTheInkOfLevelOne) {
    ASSERT_TRUE(engine::Scenes::LoadNow(GetParam().startScene));
    Object& starter = Make("TestScene");
    // Kept inactive while the names are filled in, so the component can't start with empty ones;
    // activating it afterwards lets it run with both set.
    starter.SetActive(false);
    auto* scene = starter.AddComponent<inkhold::TestScene>();
    scene->SceneName = "Scene1";
    scene->LevelName = "Level2";
    starter.SetActive(true);
    // Emptied first, so the 100 checked below can only come from the component's start.
    GameController::Instance().InkRest = 0;
    Step();
    // The test doesn't load the configuration itself; finding level data here shows that it is
    // available after the component has started.
    EXPECT_NE(inkhold::Config::Instance().GetLevelData("1"), nullptr);
    EXPECT_EQ(GameController::Instance().InkRest, 100);  // "Max" of ink level 1
    Step(GetParam().framesToPlace);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Scene1");
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::CountingDown);
    Object* root = engine::World::Get().Find("LogicRoot");
    ASSERT_NE(root, nullptr);
    // Exactly one child, so the level was neither missed nor placed twice.
    ASSERT_EQ(root->GetTransform().ChildCount(), 1);
    EXPECT_EQ(root->GetTransform().Child(0)->Name(), "Level2(Clone)");
}

INSTANTIATE_TEST_SUITE_P(FromAnyScene, TestSceneTest,
                         testing::Values(StartCase{"Scene1", 0}, StartCase{"Main", 3}));

// Supplies the canvas with a text under it that the component writes to. It must exist before a
// TestAI is added, since the tests expect the text to change without a frame in between.
class TestAITest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Object& canvas = ui::MakeCanvas();
        Object& fps = ui::MakeRect("Fps", canvas, {0, 0}, {200, 60});
        shown = fps.AddComponent<engine::Text>();
    }
    engine::Text* shown = nullptr;
};

TEST_F(TestAITest, CapsTheFrameRateAndShowsItEveryTenSeconds) {
    auto* first = Make("TestAI").AddComponent<inkhold::TestAI>();
    EXPECT_EQ(engine::Time::TargetFrameRate(), 100);
    EXPECT_EQ(inkhold::TestAI::Instance.get(), first);
    EXPECT_EQ(shown->text, "0");  // no frame has been measured yet
    // 499 frames of 0.02 s stop one frame short of the ten-second refresh, so the old text must
    // still stand.
    Step(499, 0.02);              // 9.98 s
    EXPECT_EQ(shown->text, "0");
    // The 500th frame completes 10 s, and frames of 0.02 s give 1 / 0.02 = 50 per second.
    Step(1, 0.02);
    EXPECT_EQ(shown->text, "50");
    // 400 frames of 0.025 s make another 10 s, at 1 / 0.025 = 40 per second. A figure averaged
    // from the very start would lie above 40.
    Step(400, 0.025);  // the next refresh, 10 s later
    EXPECT_EQ(shown->text, "40");
}

// The frame rate and the text are overwritten with values the component would not set, so any
// action by the second one would show.
TEST_F(TestAITest, OnlyTheFirstOneActs) {
    auto* first = Make("TestAI").AddComponent<inkhold::TestAI>();
    engine::Time::SetTargetFrameRate(30);
    shown->text = "untouched";
    Make("Second").AddComponent<inkhold::TestAI>();
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
    EXPECT_EQ(inkhold::TestAI::Instance.get(), first);
    EXPECT_EQ(shown->text, "untouched");
}

TEST_F(TestAITest, WithoutACanvasItSaysSo) {
    // Renaming the canvas hides it from a lookup by name while its text still exists. No frame is
    // stepped: the error is expected as soon as the component is added.
    engine::World::Get().Find("Canvas")->SetName("Elsewhere");
    Make("TestAI").AddComponent<inkhold::TestAI>();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no text under a scene object \"Canvas\""), 1);
}

class BlinOutAreaTest : public testing_support::GameTest {
protected:
    // Also keeps the image in the fixture for the tests to read. Speed 1 changes the opacity by
    // 0.02 in a frame of 0.02 s.
    inkhold::BlinOutArea& MakeBlink(float startAlpha) {
        Object& canvas = ui::MakeCanvas();
        Object& area = ui::MakeRect("Area", canvas, {0, 0}, {100, 100});
        image = area.AddComponent<engine::Image>();
        image->color = {0.2f, 0.4f, 0.6f, startAlpha};
        auto* blink = area.AddComponent<inkhold::BlinOutArea>();
        blink->Img = image;
        blink->Speed = 1;
        return *blink;
    }
    engine::Image* image = nullptr;
};

TEST_F(BlinOutAreaTest, FallsToHalfInTwentyFiveStepsThenRisesBack) {
    MakeBlink(0.3f);  // any opacity: the first sweep starts from 1
    std::vector<float> alpha;
    // 110 frames cover two full cycles of 50 and the start of a third.
    for (int frame = 0; frame < 110; ++frame) {
        Step(1, 0.02);
        alpha.push_back(image->color.a);
    }
    EXPECT_FLOAT_EQ(alpha[0], 0.98f);
    // Index 24 holds the value after 25 steps: 1 - 25 * 0.02 = 0.5. The equality is exact because
    // a rounding remainder just above 0.5 would cost a 26th step and lengthen the sweep.
    EXPECT_EQ(alpha[24], 0.5f);  // 25 steps of 0.02, not 26
    // min_element returns the first of equal minima, so this finds the bottom of the first sweep
    // even though later ones reach 0.5 too.
    const int lowest =
        static_cast<int>(std::min_element(alpha.begin(), alpha.end()) - alpha.begin());
    EXPECT_EQ(lowest, 24);
    EXPECT_GT(alpha[30], alpha[28]);  // on its way back up
    EXPECT_EQ(alpha[lowest + 25], 1);
    EXPECT_EQ(alpha[lowest + 50], 0.5f);  // every sweep takes the same 25 frames
    EXPECT_EQ(alpha[lowest + 75], 1);
    for (size_t frame = 0; frame < alpha.size(); ++frame) {
        // The index is turned into a count of steps within the cycle. Frame 29 gives step 30, so
        // 0.5 + 0.02 * 5 = 0.6; frame 49 wraps to step 0 and expects 1.
        const int step = static_cast<int>(frame + 1) % 50;  // 50 frames down and back up
        const float expected = step <= 25 ? 1 - 0.02f * step : 0.5f + 0.02f * (step - 25);
        EXPECT_NEAR(alpha[frame], expected, 1e-5) << "frame " << frame;
        // The limits are checked without tolerance: the opacity may not overshoot either end, even
        // by a rounding error.
        EXPECT_GE(alpha[frame], 0.5f);
        EXPECT_LE(alpha[frame], 1.0f);
    }
    EXPECT_EQ(image->color.r, 0.2f);  // the colour stays
    EXPECT_EQ(image->color.b, 0.6f);
}

TEST_F(BlinOutAreaTest, WithoutAnImageItSaysSoOnce) {
    MakeBlink(1).Img = nullptr;
    // Several frames, so an error repeated on each of them would be counted.
    Step(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BlinOutArea on \"Area\": no Img"), 1);
}

}  // namespace
