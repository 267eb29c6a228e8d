// A level ends once: the first of the castle's fall and the last enemy's removal settles it, and
// every road off an end screen leaves no end screen behind, so nothing of one level reaches the
// next. Played on the first level of the real content, with the real screens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/draw/draw.h"
#include "game/ui/end_screens.h"
#include "game/ui/game_ui.h"
#include "support/screens_test.h"

namespace {

using inkhold::Castal;
using inkhold::GameController;
using inkhold::GameManager;
using inkhold::LevelState;
using inkhold::UIManager;
using inkhold::UnitManager;

class SettlementTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
        GameManager::Instance().LoadLevel("Scene1", "Level1");
        UIManager::Instance().Open("GameUI", {});
        Step();  // the preset points place the enemies
        ASSERT_FALSE(UnitManager::Instance().EnemyUnits.empty());
        diamondsBefore = player().Diamond();
    }
    void FellTheCastle() { Castal::Instance->OnDamage(Castal::Instance->HP + 1); }
    // Kills every enemy and waits out their removal, which declares the win when it may.
    void KillEveryEnemy() {
        std::vector<inkhold::BaseUnit*> enemies;
        for (auto& [id, unit] : UnitManager::Instance().EnemyUnits) {
            enemies.push_back(unit.get());
        }
        for (inkhold::BaseUnit* enemy : enemies) {
            enemy->OnDamage(enemy->HP + 1);
        }
        StepSeconds(1.2);
        ASSERT_TRUE(UnitManager::Instance().EnemyUnits.empty());
    }
    int LogLines(const std::string& text) const {
        const auto& lines = log.Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const auto& line) { return line.text == text; }));
    }
    int HostCalls(const std::string& firstArg) {
        int count = 0;
        for (const auto& call : Host().Calls()) {
            count += !call.args.empty() && call.args.front() == firstArg;
        }
        return count;
    }
    bool Open(const char* screen) { return UIManager::Instance().IsUIOpened(screen); }
    int diamondsBefore = 0;
};

TEST_F(SettlementTest, ALostLevelIsNeverWonByTheLastEnemysRemoval) {
    FellTheCastle();
    ASSERT_EQ(GameController::Instance().CurLevelState(), LevelState::Lose);
    ASSERT_TRUE(Open("LoseUI"));
    KillEveryEnemy();
    UnitManager::Instance().CheckWin();  // a hoplite finding nobody cannot win it either
    Step();
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Lose);
    EXPECT_FALSE(Open("WinUI"));
    EXPECT_EQ(LogLines("win"), 0);
    EXPECT_EQ(HostCalls("level_complete"), 0);
    EXPECT_EQ(player().Diamond(), diamondsBefore);
    EXPECT_EQ(player().CurLevel(), 1);
}

TEST_F(SettlementTest, AWonLevelIsNeverLostByALateBlowOnTheCastle) {
    KillEveryEnemy();
    ASSERT_EQ(GameController::Instance().CurLevelState(), LevelState::Win);
    EXPECT_EQ(LogLines("win"), 1);
    FellTheCastle();  // an arrow still in flight
    FellTheCastle();
    Step();
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Win);
    EXPECT_TRUE(Open("WinUI"));
    EXPECT_FALSE(Open("LoseUI"));
    EXPECT_EQ(LogLines("lose"), 2);  // the castle still writes its own line at every fatal blow
}

struct EndRoad {
    const char* name;
    bool won;
    const char* button;
    const char* rewardAnswer;  // the rewarded advertisement's result, or "" for none
    bool replays;
};

class EndRoadTest : public SettlementTest, public testing::WithParamInterface<EndRoad> {};

// Even with the other end screen forced open under it, each road leaves neither end screen open:
// the replay is a clean level, the others the main screen.
TEST_P(EndRoadTest, EveryRoadClosesBothEndScreensAndTheBattleScreen) {
    const EndRoad& road = GetParam();
    UIManager::Instance().Open(road.won ? "LoseUI" : "WinUI", {});  // under the real one
    Step();
    if (road.won) {
        KillEveryEnemy();
    } else {
        FellTheCastle();
    }
    const char* shown = road.won ? "WinUI" : "LoseUI";
    ASSERT_TRUE(Open(shown));
    Step();
    ClickPath(*UIManager::Instance().GetUITrans(shown), std::string("Panel/") + road.button);
    if (std::string(road.rewardAnswer).size() > 0) {
        ASSERT_TRUE(Host().AnswerPending("ShowRewardVideo", road.rewardAnswer));
    }
    Step(3);
    EXPECT_FALSE(Open("WinUI"));
    EXPECT_FALSE(Open("LoseUI"));
    if (road.replays) {
        EXPECT_TRUE(Open("GameUI"));
        EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::CountingDown);
        EXPECT_EQ(engine::Scenes::ActiveName(), "Scene1");
        Step();
        EXPECT_FALSE(UnitManager::Instance().EnemyUnits.empty());  // the level is there again
    } else {
        EXPECT_FALSE(Open("GameUI"));
        EXPECT_TRUE(Open("MainUI"));
        EXPECT_EQ(engine::Scenes::ActiveName(), "Main");
    }
    EXPECT_EQ(player().CurLevel(), road.won && !road.replays ? 2 : 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, EndRoadTest,
                         testing::Values(EndRoad{"WinNext", true, "NextBtn", "", false},
                                         EndRoad{"WinReward", true, "AdsBtn", "2", false},
                                         EndRoad{"WinReplay", true, "RestartBtn", "", true},
                                         EndRoad{"WinReturn", true, "ReturnBtn", "", false},
                                         EndRoad{"LoseReplay", false, "RestartBtn", "", true},
                                         EndRoad{"LoseReturn", false, "ReturnBtn", "", false}),
                         [](const testing::TestParamInfo<EndRoad>& info) {
                             return std::string(info.param.name);
                         });

// The win screen's replay road keeps the level and pays nothing, and the replayed level can be
// won again.
TEST_F(SettlementTest, TheWinScreensReplayPaysNothingAndTheReplayCanBeWon) {
    KillEveryEnemy();
    ClickPath(*UIManager::Instance().GetUITrans("WinUI"), "Panel/RestartBtn");
    Step();
    EXPECT_EQ(player().Diamond(), diamondsBefore);
    EXPECT_EQ(player().CurLevel(), 1);
    KillEveryEnemy();
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Win);
    EXPECT_TRUE(Open("WinUI"));
}

// A finger still down when the level is placed again belongs to the old level: its lift places
// nobody in the new one.
TEST_F(SettlementTest, AStrokeInProgressIsDroppedWhenALevelIsPlaced) {
    auto* draw = engine::World::Get().Find("Draw")->GetComponent<inkhold::Draw>();
    ASSERT_NE(draw, nullptr);
    engine::Camera* camera = engine::Camera::Main();
    auto screen = [&](float x, float z) {
        engine::Vec3 point = camera->WorldToScreenPoint({x, 0, z});
        return engine::Vec2{point.x, point.y};
    };
    engine::Pointer::QueuePress(screen(-3, 0));
    Step();
    for (float x = -2; x <= 3; x += 1) {
        engine::Pointer::QueueMove(screen(x, 0));
        Step();
    }
    ASSERT_GT(draw->LineCount(), 0u);
    auto soldiers = [] {
        int count = 0;
        for (auto& [id, unit] : UnitManager::Instance().PlayerUnits) {
            count += unit->UType != inkhold::UnitType::Castle;
        }
        return count;
    };
    GameManager::Instance().LoadLevel("Scene1", "Level1");  // still CountingDown throughout
    const int ink = GameController::Instance().InkRest;
    Step();
    EXPECT_EQ(draw->LineCount(), 0u);
    engine::Pointer::QueueRelease(screen(3, 0));
    Step();
    EXPECT_EQ(soldiers(), 0);
    EXPECT_EQ(GameController::Instance().InkRest, ink);
}

// What is left to beat: the battle screen counts the enemies still standing; a fallen one stops
// counting at once, before its removal a second later.
TEST_F(SettlementTest, TheBattleScreenCountsTheEnemiesLeft) {
    auto* screen = dynamic_cast<inkhold::GameUI*>(UIManager::Instance().GetUI("GameUI"));
    ASSERT_NE(screen, nullptr);
    const size_t enemies = UnitManager::Instance().EnemyUnits.size();
    Step();
    EXPECT_EQ(screen->EnemiesLeftTxt->text, "Enemies: " + std::to_string(enemies));
    inkhold::BaseUnit* first = UnitManager::Instance().EnemyUnits.begin()->second.get();
    first->OnDamage(first->HP + 1);
    Step();
    EXPECT_EQ(screen->EnemiesLeftTxt->text, "Enemies: " + std::to_string(enemies - 1));
    KillEveryEnemy();
    EXPECT_EQ(screen->EnemiesLeftTxt->text, "Enemies: 0");
}

}  // namespace
