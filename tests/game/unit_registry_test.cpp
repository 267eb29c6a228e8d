// The registry of live units: creation from templates, IDs, layers, delayed removal and the win.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/time/clock.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"

namespace {

using inkhold::BaseUnit;
using inkhold::GameController;
using inkhold::LevelState;
using inkhold::UIManager;
using inkhold::UnitManager;
using inkhold::UnitState;
using inkhold::UnitType;

class CountingUnit : public BaseUnit {
    ENGINE_COMPONENT(CountingUnit)
    int created = 0;
    void OnCreate() override { ++created; }
    void OnDead() override {
        // The state is set before the manager is told, so the unit is already Dead throughout the
        // delay before it leaves the registry.
        CurState = UnitState::Dead;
        UnitManager::Instance().RemoveUnit(*this);
    }
};

class UnitRegistryTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The type must be registered before any unit is created, because the templates name it by
        // the string "CountingUnit".
        engine::ComponentRegistry::Get().Register<CountingUnit>().Inherit<BaseUnit>();
        // A level 1 Knight becomes Soldier on the player's side and Raider on the enemy's, so the
        // object's name shows which column was used.
        WriteAsset("Resources/Configs/UnitData.json",
                   R"([{"Level": 1, "KnightPrefab": "Soldier", "KnightEnemyPrefab": "Raider"}])");
        // The collider and the body are there to be switched off at death, and the child shows
        // whether the layer reaches below the root.
        const char* unit = R"({"components": [{"type": "CountingUnit", "UType": "Knight"},
            {"type": "SphereCollider", "radius": 0.5}, {"type": "Body"}],
            "children": [{"name": "Body"}]})";
        WriteAsset("Resources/Unit/Soldier.json", unit);
        WriteAsset("Resources/Unit/Raider.json", unit);
        // The win opens WinUI, so the tests that reach it need both UI templates.
        WriteAsset("Resources/Prefabs/UI/UIRoot.json",
                   R"({"components": [{"type": "RectTransform"}, {"type": "Canvas"}]})");
        WriteAsset("Resources/Prefabs/UI/WinUI.json",
                   R"({"components": [{"type": "RectTransform"}, {"type": "Canvas"},
                       {"type": "UIBase"}]})");
        // Only the unit data is read here, but every table must load.
        WriteAsset("Resources/Configs/Level.json", R"([{"Level": 1}])");
        WriteAsset("Resources/Configs/Ink.json", R"([{"Level": 1, "Max": 100}])");
        WriteAsset("Resources/Configs/InkCost.json", R"([])");
        inkhold::Config::Instance().LoadAll();
    }
    // Level 1 is the only row in the unit data. The cast to a reference throws if the template
    // yields another type, instead of passing on a null.
    CountingUnit& Make(bool enemy, engine::Vec3 at = {}) {
        return dynamic_cast<CountingUnit&>(
            *UnitManager::Instance().CreateUnit(enemy, UnitType::Knight, at, {0, 0, 1}, 1));
    }
    UnitManager& units() { return UnitManager::Instance(); }
};

TEST_F(UnitRegistryTest, CreatedUnitsGetRisingIdsTheirSideAndLayer) {
    CountingUnit& a = Make(false, {1, 0, 2});
    CountingUnit& b = Make(true);
    EXPECT_EQ(a.ID, 0);
    // Both sides draw from one counter: the player's unit took 0, so the enemy gets 1.
    EXPECT_EQ(b.ID, 1);
    EXPECT_EQ(a.created, 1);
    EXPECT_EQ(a.CurState, UnitState::Waiting);
    EXPECT_FALSE(a.IsEnemy);
    EXPECT_TRUE(b.IsEnemy);
    EXPECT_EQ(a.Owner().Name(), "Soldier(Clone)");
    EXPECT_EQ(b.Owner().Name(), "Raider(Clone)");
    EXPECT_EQ(a.GetTransform().Position(), engine::Vec3(1, 0, 2));
    // Read from the child, not the root, so a layer set only on the top object would fail here.
    EXPECT_EQ(b.Owner().GetTransform().Find("Body")->Layer(), engine::Layers::NameToLayer("Enemy"));
    EXPECT_EQ(a.Owner().Layer(), engine::Layers::NameToLayer("Player"));
    EXPECT_EQ(units().PlayerUnits.count(0), 1u);
    EXPECT_EQ(units().EnemyUnits.count(1), 1u);
    units().ClearUnits();
    EXPECT_EQ(Make(false).ID, 2);  // never reset
}

TEST_F(UnitRegistryTest, DeadUnitLeavesOneSecondLaterAndTheLastEnemyWins) {
    CountingUnit& enemy = Make(true);
    // The reference is taken while the unit lives, since the plain one must not be used once the
    // unit is destroyed.
    engine::Ref<BaseUnit> ref = &enemy;
    enemy.OnDead();
    EXPECT_FALSE(enemy.Owner().GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_FALSE(enemy.Owner().GetComponent<engine::Body>()->useGravity);
    // Steps of 0.95 and then 0.1 seconds bracket the removal: it has not happened at 0.95 and has
    // by 1.05.
    StepSeconds(0.95);
    EXPECT_EQ(units().EnemyUnits.size(), 1u);  // still a candidate while dead
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Waitting);
    StepSeconds(0.1);
    EXPECT_TRUE(units().EnemyUnits.empty());
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "win"), 1);
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Win);
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("WinUI"));
}

TEST_F(UnitRegistryTest, RemovingTheLastPlayerUnitChangesNothing) {
    // An enemy stays registered, so the enemy side is not empty when the player's unit leaves.
    Make(true);
    CountingUnit& player = Make(false);
    player.OnDead();
    StepSeconds(1.1);
    EXPECT_TRUE(units().PlayerUnits.empty());
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Waitting);
    EXPECT_FALSE(UIManager::Instance().IsUIOpened("WinUI"));
}

TEST_F(UnitRegistryTest, ClearUnitsSilencesPendingRemovals) {
    CountingUnit& enemy = Make(true);
    Make(false);
    enemy.OnDead();
    // Cleared halfway through the delay. The next step ends at 1.5 seconds, well past the moment
    // the removal was due, so a removal still pending would show as a win.
    StepSeconds(0.5);
    units().ClearUnits();
    StepSeconds(1.0);
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Waitting);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "win"), 0);
    EXPECT_EQ(engine::World::Get().Find("Raider(Clone)"), nullptr);
    EXPECT_EQ(engine::World::Get().Find("Soldier(Clone)"), nullptr);
}

TEST_F(UnitRegistryTest, CheckWinOnlyWithNoEnemyLeft) {
    Make(true);
    units().CheckWin();
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Waitting);
    units().ClearUnits();
    // An empty enemy registry is enough for the win, even when it was cleared and no enemy died.
    units().CheckWin();
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Win);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "win"), 0);  // no log line from CheckWin
}

}  // namespace
