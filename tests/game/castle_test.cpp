// The player's castle in a battle scene: set up at every countdown, shown on its bar, and the
// only way to lose.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"

namespace {

using inkhold::Castal;
using inkhold::GameController;
using inkhold::LevelState;
using inkhold::UIManager;
using inkhold::UnitManager;

class CastleTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        inkhold::Config::Instance().LoadAll();
        ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
        castle = Castal::Instance.get();
        ASSERT_NE(castle, nullptr);
    }
    float BarFill() {
        return castle->Hud->GetTransform().Find("Image")->GetComponent<engine::Image>()->fillAmount;
    }
    Castal* castle = nullptr;
};

TEST_F(CastleTest, EveryCountdownRegistersAndFillsTheCastle) {
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);
    EXPECT_EQ(castle->ID, 0);
    EXPECT_EQ(castle->HP, 1000);
    EXPECT_EQ(UnitManager::Instance().PlayerUnits.count(0), 1u);
    // The bar shows full from the countdown's start, and still after the scheduled showing.
    EXPECT_TRUE(castle->Hud->ActiveSelf());
    EXPECT_EQ(BarFill(), 1.0f);
    StepSeconds(0.25);
    EXPECT_TRUE(castle->Hud->ActiveSelf());
    EXPECT_EQ(BarFill(), 1.0f);

    // The bar's pivot sits where the main camera sees the castle's bar point.
    engine::Vec3 expected =
        engine::Camera::Main()->WorldToScreenPoint(castle->HudInitPoint->GetTransform().Position());
    engine::UiRect bar = castle->Hud->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(bar.Center().x, expected.x, 0.5);
    EXPECT_NEAR(bar.Center().y, expected.y, 0.5);

    castle->OnDamage(400);
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);  // a second write
    EXPECT_EQ(castle->HP, 1000);
    EXPECT_EQ(castle->ID, 1);
}

// Resizing or turning the window (and so the canvas scale) keeps the bar over the castle.
TEST_F(CastleTest, TheBarStaysOverTheCastleAfterAResize) {
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);
    StepSeconds(0.25);
    for (auto [width, height] : {std::pair{960, 540}, {360, 1000}, {2560, 1440}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        engine::Screen::SetSize(width, height);
        Step();
        engine::Vec3 expected = engine::Camera::Main()->WorldToScreenPoint(
            castle->HudInitPoint->GetTransform().Position());
        engine::UiRect bar = castle->Hud->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_NEAR(bar.Center().x, expected.x, 0.5);
        EXPECT_NEAR(bar.Center().y, expected.y, 0.5);
        EXPECT_GT(bar.min.x, 0);
        EXPECT_LT(bar.max.x, width);
    }
}

TEST_F(CastleTest, AHitToExactlyZeroLosesAndLaterHitsLogAgain) {
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);
    StepSeconds(0.25);
    castle->OnDamage(250);
    EXPECT_NEAR(BarFill(), 0.75, 1e-6);
    castle->OnDamage(750);
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Lose);
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("LoseUI"));
    castle->OnDamage(100);
    EXPECT_EQ(castle->HP, -100);
    EXPECT_EQ(BarFill(), 0.0f);
    // Both hits write "lose", and nothing else does (the lose screen's sting has its own name).
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "lose"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "this ui is already opend! LoseUI"), 1);
    EXPECT_EQ(UnitManager::Instance().PlayerUnits.count(castle->ID), 1u);  // stays registered
}

TEST_F(CastleTest, TrialTakesTheHighestLevelsHitPoints) {
    inkhold::PlayerData::Instance().SetUnitLevel(2);
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);
    EXPECT_EQ(castle->HP, 1250);
    GameController::Instance().IsTestMaxLevel = true;
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);
    EXPECT_EQ(castle->HP, 5750);  // unit level 20's
}

TEST_F(CastleTest, ClearUnitsDropsTheCastleEntryButKeepsTheCastle) {
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);
    UnitManager::Instance().ClearUnits();
    Step();
    EXPECT_TRUE(UnitManager::Instance().PlayerUnits.empty());
    EXPECT_TRUE(Castal::Instance.alive());
}

}  // namespace
