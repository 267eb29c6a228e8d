// Screens appear complete on their first drawn frame: what the UI would draw is recorded at the
// frame's render stage (headless, the draw step itself is absent), from the main screen's start
// button and the trial's advertisement to the running battle.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/frame_loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "game/battle/castal.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_manager.h"
#include "support/screens_test.h"

namespace {

using inkhold::GameController;
using inkhold::LevelState;
using inkhold::UIManager;

// The screens (children of the UI root) and the battle HUD parts that had graphics drawn, per
// frame, from the moment it is attached.
class DrawnScreens {
public:
    DrawnScreens() {
        // Headless, nothing else takes the frame's Draw stage: this stands in for the renderer.
        engine::FrameLoop::SetSystem(engine::FrameStage::Draw, [this] { record(); });
    }
    ~DrawnScreens() { engine::FrameLoop::ClearSystem(engine::FrameStage::Draw); }
    const std::vector<std::set<std::string>>& Frames() const { return frames_; }

private:
    void record() {
        std::set<std::string> drawn;
        for (const engine::Ui::PlacedGraphic& placed : engine::Ui::UpdateLayout()) {
            // "UIRoot/GameUI/Toggles/..." is drawn as "GameUI", "BattleHud/CastleHud/..." as
            // "CastleHud"; a checked toggle also as "checked toggle".
            std::vector<const engine::Object*> chain;
            for (const engine::Object* o = &placed.graphic->Owner(); o; o = o->Parent()) {
                chain.push_back(o);
            }
            if (chain.size() >= 2) {
                drawn.insert(chain[chain.size() - 2]->Name());
            }
            if (placed.graphic->Owner().Name() == "Check") {
                drawn.insert("checked toggle");
            }
        }
        frames_.push_back(std::move(drawn));
    }
    std::vector<std::set<std::string>> frames_;
};

class ScreenPopping : public testing_support::ScreensTest {
protected:
    // Steps until the level runs and checks every drawn frame from the first that shows the
    // battle screen: never the main screen under it, and from that frame on the castle's bar and
    // the first toggle's check.
    void ExpectTheBattleScreenCompleteFromItsFirstFrame(const DrawnScreens& drawn) {
        for (int frame = 0;
             frame < 60 * 10 && GameController::Instance().CurLevelState() != LevelState::Running;
             ++frame) {
            Step();
        }
        ASSERT_EQ(GameController::Instance().CurLevelState(), LevelState::Running);
        bool shown = false;
        for (size_t i = 0; i < drawn.Frames().size(); ++i) {
            const std::set<std::string>& frame = drawn.Frames()[i];
            if (!frame.contains("GameUI")) {
                EXPECT_FALSE(shown) << "frame " << i << " lost the battle screen";
                continue;
            }
            shown = true;
            EXPECT_FALSE(frame.contains("MainUI")) << "frame " << i;
            EXPECT_FALSE(frame.contains("TestMaxLevelUI")) << "frame " << i;
            EXPECT_TRUE(frame.contains("CastleHud")) << "frame " << i;
            EXPECT_TRUE(frame.contains("checked toggle")) << "frame " << i;
        }
        EXPECT_TRUE(shown);
    }
};

TEST_F(ScreenPopping, TheStartButtonShowsTheBattleScreenComplete) {
    Step(20);
    ASSERT_TRUE(UIManager::Instance().IsUIOpened("MainUI"));
    DrawnScreens drawn;
    ClickPath(*UIManager::Instance().GetUITrans("MainUI"), "StartGameBtn");
    ExpectTheBattleScreenCompleteFromItsFirstFrame(drawn);
}

TEST_F(ScreenPopping, TheTrialShowsTheBattleScreenComplete) {
    Step(20);
    engine::Object& trial = Screen("TestMaxLevelUI");
    DrawnScreens drawn;
    ClickPath(trial, "Panel/AdsBtn");
    Host().AnswerPending("ShowRewardVideo", "2");
    ExpectTheBattleScreenCompleteFromItsFirstFrame(drawn);
}

}  // namespace
