// Preset points that become the level's enemies, and the in-scene unit selection row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/player_data.h"
#include "game/draw/unit_select_area.h"
#include "support/game_test.h"

namespace {

using inkhold::BaseUnit;
using inkhold::SelectGrid;
using inkhold::UnitManager;
using inkhold::UnitState;
using inkhold::UnitType;

// Gives the battle code a few tiny tables, templates and one scene, then plays frames and looks at
// what the unit manager and the scene hold afterwards. The fixture writes the assets first, loads
// the tables from them and opens the scene last, so a test starts with everything in place and no
// frame played yet. From there nothing happens until Step(): preset points turn into enemies, the
// selection row is built and queued pointer events are delivered during a frame. Results are read
// back through the shared UnitManager and the static mark in SelectGrid.
engine::Vec2 screenAt(float x, float z) {
    // The scene's camera looks straight down with an orthographic size of 10, so 960 pixels from
    // the centre to the edge make 96 pixels to a world unit. The point (3, -5) becomes (540 + 288,
    // 960 - 480) = (828, 480). A change to the camera in SetUp must be matched here.
    return {540 + 96 * x, 960 + 96 * z};
}

class PlacementTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The enemy level differs from the player's starting level 1, so the two cannot be mixed
        // up unnoticed. The empty entry in the selection takes no place in the row: "0,1,,3" gives
        // three figures, with the dragon (3) at the third place.
        WriteAsset("Resources/Configs/Level.json",
                   R"([{"Level": 1, "EnemyLevel": 2, "UnitTypeSelection": "0,1,,3"}])");
        WriteAsset("Resources/Configs/Ink.json", R"([{"Level": 1, "Max": 100}])");
        WriteAsset("Resources/Configs/InkCost.json", R"([])");
        std::string row = R"("KnightPrefab": "Fig", "KnightEnemyPrefab": "Fig",
            "ArcherPrefab": "Fig", "DragonPrefab": "Fig", "KnightEnemyPrefab": "Foe")";
        // Attack and HP differ between the levels, so an enemy with 17 and 180 can only have taken
        // them from the level 2 record.
        WriteAsset("Resources/Configs/UnitData.json",
                   R"([{"Level": 1, "KnightAttack": 10, "KnightHP": 100, )" + row + R"(},
                       {"Level": 2, "KnightAttack": 17, "KnightHP": 180, )" +
                       row + "}]");
        // These values match no table record, so a unit that still has 1 and 2 was left as its
        // template made it.
        const char* unit = R"({"components": [{"type": "BaseUnit", "Attack": 1, "HP": 2},
                               {"type": "SphereCollider", "radius": 0.5}]})";
        WriteAsset("Resources/Unit/Fig.json", unit);
        WriteAsset("Resources/Unit/Foe.json", unit);
        WriteAsset("Resources/Unit/CoinBox.json", unit);
        WriteAsset("Resources/Levels/Pack.json", R"({"children": [
            {"name": "A", "transform": {"position": [1, 0, 4], "scale": [2, 2, 2]},
             "components": [{"type": "PresetPoint", "Type": "Knight"}]},
            {"name": "B", "transform": {"position": [-1, 0, 6]},
             "components": [{"type": "PresetPoint", "Type": "CoinBox"}]}]})");
        // The places start inactive because an active place is the mark of the selected figure.
        // They stand 3 units apart, well over the colliders' diameter of 1, so a pointer position
        // meets one figure at most.
        WriteAsset("Scenes/Field.json", R"({"objects": [
            {"name": "Camera", "transform": {"position": [0, 20, 0], "rotation": [90, 0, 0]},
             "components": [{"type": "Camera", "isMain": true, "orthographic": true,
                             "orthographicSize": 10}]},
            {"name": "Area", "components": [{"type": "UnitSelectArea"}], "children": [
                {"name": "P0", "active": false, "transform": {"position": [-3, 0, -5]}},
                {"name": "P1", "active": false, "transform": {"position": [0, 0, -5]}},
                {"name": "P2", "active": false, "transform": {"position": [3, 0, -5]}},
                {"name": "P3", "active": false, "transform": {"position": [6, 0, -5]}}]}]})");
        inkhold::Config::Instance().LoadAll();
        ASSERT_TRUE(engine::Scenes::LoadNow("Field"));
    }
    // Keeps the order of the manager's container, and the test relies on it: A comes before B. The
    // pointers do not own the units.
    std::vector<BaseUnit*> Enemies() {
        std::vector<BaseUnit*> out;
        for (auto& [id, unit] : UnitManager::Instance().EnemyUnits) {
            out.push_back(unit.get());
        }
        return out;
    }
};

TEST_F(PlacementTest, PresetPointsBecomeEnemiesAtTheEnemyLevel) {
    engine::Instantiate(*engine::Resources::LoadTemplate("Levels/Pack"));
    Step();
    std::vector<BaseUnit*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->Owner().Name(), "Foe(Clone)");  // the template of the enemy level
    EXPECT_EQ(enemies[0]->Attack, 17);
    EXPECT_EQ(enemies[0]->HP, 180);
    EXPECT_EQ(enemies[0]->GetTransform().LocalScale(), engine::Vec3(2, 2, 2));
    EXPECT_EQ(enemies[0]->GetTransform().Position(), engine::Vec3(1, 0, 4));
    EXPECT_TRUE(enemies[0]->IsEnemy);
    EXPECT_EQ(enemies[1]->Attack, 1);  // a coin box keeps its own values
    EXPECT_EQ(enemies[1]->HP, 2);
    // The preset point's object is checked one frame after its enemy has appeared.
    Step();
    EXPECT_EQ(engine::World::Get().Find("A"), nullptr);
}

TEST_F(PlacementTest, SelectionRowMarksAndSelectsThroughTheWorldPointer) {
    Step();  // the area builds its row on its first frame
    auto* area = engine::World::Get().Find("Area")->GetComponent<inkhold::UnitSelectArea>();
    ASSERT_EQ(area->Selection().size(), 3u);
    EXPECT_EQ(UnitManager::Instance().SelectedUnitType, UnitType::Knight);
    engine::Object& p0 = *area->GetTransform().Child(0);
    engine::Object& p2 = *area->GetTransform().Child(2);
    EXPECT_TRUE(p0.ActiveSelf());
    EXPECT_FALSE(p2.ActiveSelf());
    for (const auto& figure : area->Selection()) {
        EXPECT_EQ(figure->GetComponent<BaseUnit>()->CurState, UnitState::None);
    }

    // Press and release go into separate frames, so the selection has to carry the pressed figure
    // over from one frame to the next.
    engine::Pointer::QueuePress(screenAt(3, -5));  // the dragon's figure at the third place
    Step();
    engine::Pointer::QueueRelease(screenAt(3, -5));
    Step();
    EXPECT_EQ(UnitManager::Instance().SelectedUnitType, UnitType::Dragon);
    EXPECT_FALSE(p0.ActiveSelf());
    EXPECT_TRUE(p2.ActiveSelf());

    area->SetSelectUnit();  // again: one set of figures and one mark
    Step();
    int figures = 0;
    // The row's figures are listed among the player's units. Entries can be empty handles, so the
    // live ones are counted: 3 after the rebuild, where a leftover old row would make 6.
    for (auto& [id, unit] : UnitManager::Instance().PlayerUnits) {
        figures += unit ? 1 : 0;
    }
    EXPECT_EQ(figures, 3);
    // Rebuilding also puts the selection back on the first figure, although the dragon was chosen
    // before.
    EXPECT_TRUE(p0.ActiveSelf());
    EXPECT_FALSE(p2.ActiveSelf());
    EXPECT_EQ(SelectGrid::CurSelect.get(), &p0);
}

// The press decides: a press that began on a figure selects it wherever it is released, and a
// release over a figure after a press elsewhere selects nothing.
TEST_F(PlacementTest, AFigureIsSelectedByTheReleaseOfAPressThatBeganOnIt) {
    Step();
    auto* area = engine::World::Get().Find("Area")->GetComponent<inkhold::UnitSelectArea>();
    engine::Object& p0 = *area->GetTransform().Child(0);
    engine::Object& p1 = *area->GetTransform().Child(1);

    engine::Pointer::QueuePress(screenAt(0, -5));  // the archer's figure
    Step();
    engine::Pointer::QueueRelease(screenAt(-4, 8));  // off every figure
    Step();
    EXPECT_EQ(UnitManager::Instance().SelectedUnitType, UnitType::Archer);
    EXPECT_FALSE(p0.ActiveSelf());
    EXPECT_TRUE(p1.ActiveSelf());

    // The reverse order: (-4, 8) is empty ground at pixel (156, 1728), so this press has no figure
    // to remember and the release over the knight leaves the archer selected.
    engine::Pointer::QueuePress(screenAt(-4, 8));
    Step();
    engine::Pointer::QueueRelease(screenAt(-3, -5));  // over the knight's figure
    Step();
    EXPECT_EQ(UnitManager::Instance().SelectedUnitType, UnitType::Archer);
    EXPECT_TRUE(p1.ActiveSelf());
    EXPECT_FALSE(p0.ActiveSelf());
}

}  // namespace
