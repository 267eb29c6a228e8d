// Start-up through the first scene, and the moves between the main scene and the levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/host/recording_services.h"
#include "engine/host/services.h"
#include "engine/scene/scenes.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"

namespace {

using inkhold::GameController;
using inkhold::GameManager;
using inkhold::LevelState;
using inkhold::UIManager;

// Runs scene and level changes frame by frame, so a test can look at the state between two steps.
// The start-up test and the load from Main count exact steps, because they prove an order: scene
// first, level after.
class GameFlowTest : public testing_support::GameTest {
protected:
    // The placed level is the first child of LogicRoot. Gives null when the root is missing or has
    // no child, so a caller that has not placed a level must check before using it.
    engine::Object* LevelUnderLogicRoot() {
        engine::Object* root = engine::World::Get().Find("LogicRoot");
        return root && root->GetTransform().ChildCount() > 0 ? root->GetTransform().Child(0)
                                                             : nullptr;
    }
};

TEST_F(GameFlowTest, FirstSceneHandsOverToMainAfterTheTablesAndPointTwoSeconds) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    Step(12);  // 0.2 s of game time, the tables loaded on the first frame
    EXPECT_NE(inkhold::Config::Instance().GetLevelData("1"), nullptr);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Entry");
    // Exists comes first, so the check also holds while there is no UIManager yet.
    EXPECT_FALSE(UIManager::Exists() && UIManager::Instance().IsUIOpened("MainUI"));
    // The twelve steps above make up the 0.2 s wait; the thirteenth is the one that changes the
    // scene.
    Step(1);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Main");
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("MainUI"));
    EXPECT_NE(engine::World::Get().Find("AdsManager"), nullptr);  // survives the change
    // The cast to a reference throws std::bad_cast if the service in place is not the recording
    // one, which fails the test here.
    auto& analytics = dynamic_cast<engine::RecordingAnalytics&>(engine::Services::Analytics());
    ASSERT_FALSE(analytics.Reports().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(GameFlowTest, LoadLevelFromMainPlacesTheLevelAfterTheLoad) {
    GameManager::Instance().Init();
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));
    GameManager::Instance().LoadLevel("Scene1", "Level1");
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Waitting);
    EXPECT_THAT(Host().Calls().back().args,
                testing::ElementsAre("level_start", "level_start", "1"));
    // Two steps bring in the scene but not the level, which is why the state is still Waitting;
    // placing takes a third.
    Step(2);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Scene1");
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Waitting);
    Step();  // the routine resumes after the load
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::CountingDown);
    ASSERT_NE(LevelUnderLogicRoot(), nullptr);
    EXPECT_EQ(LevelUnderLogicRoot()->Name(), "Level1(Clone)");
    EXPECT_EQ(inkhold::UnitManager::Instance().PlayerUnits.size(), 1u);  // the castle
    auto& events = dynamic_cast<engine::RecordingAppEvents&>(engine::Services::AppEvents());
    EXPECT_EQ(events.Reports().back().name, "level_start");
}

TEST_F(GameFlowTest, LoadLevelInTheActiveScenePlacesItAtOnce) {
    GameManager::Instance().Init();
    ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
    // No scene load is needed, so the level is placed inside this call and the state moves on
    // without a step.
    GameManager::Instance().LoadLevel("Scene1", "Level1");
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::CountingDown);
    // A Ref can be asked later whether its object is still alive; a plain pointer to a destroyed
    // level could not be read.
    engine::Ref<engine::Object> first = LevelUnderLogicRoot();
    const int firstCastleId = inkhold::Castal::Instance->ID;
    Step();
    GameManager::Instance().LoadLevel("Scene1", "Level2");
    EXPECT_GT(inkhold::Castal::Instance->ID, firstCastleId);  // set up again, with a new ID
    Step();
    EXPECT_FALSE(first.alive());
    EXPECT_EQ(LevelUnderLogicRoot()->Name(), "Level2(Clone)");
}

TEST_F(GameFlowTest, RestartKeepsTheTrialAndTheLoadedScene) {
    GameManager::Instance().Init();
    ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
    inkhold::PlayerData::Instance().SetCurLevel(5);  // a level of Scene2
    inkhold::PlayerData::Instance().SetInkLevel(3);
    GameController::Instance().IsTestMaxLevel = true;
    // Level 5 belongs to Scene2, yet Restart places it in the loaded Scene1, so one step is
    // enough.
    GameManager::Instance().Restart();
    Step();
    EXPECT_EQ(engine::Scenes::ActiveName(), "Scene1");
    EXPECT_EQ(LevelUnderLogicRoot()->Name(), "Level5(Clone)");
    EXPECT_TRUE(GameController::Instance().IsTestMaxLevel);
    EXPECT_EQ(GameController::Instance().InkRest, 140);
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("GameUI"));
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Waitting);

    // Leaving for the main scene ends the trial that Restart kept.
    GameManager::Instance().ToMain();
    Step();
    EXPECT_FALSE(GameController::Instance().IsTestMaxLevel);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Main");
}

TEST_F(GameFlowTest, RewardCallbackIsOptional) {
    GameController& game = GameController::Instance();
    game.AddRewardThisLevel(30);  // no listener: nothing happens
    float told = 0;
    game.OnAddReward = [&](float amount) { told += amount; };
    game.AddRewardThisLevel(30);
    EXPECT_EQ(told, 30);
    // AddRewardThisLevel only passes the amount on to the listener: 60 were added in two calls and
    // the field is still 0.
    EXPECT_EQ(game.RewardThisLevel, 0);
}

}  // namespace
