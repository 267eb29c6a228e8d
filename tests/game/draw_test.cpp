// Drawing strokes on the ground with the pointer and turning them into paid formations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/scene/scenes.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/draw/draw.h"
#include "game/draw/formation.h"
#include "support/game_test.h"

namespace {

using inkhold::Draw;
using inkhold::GameController;
using inkhold::LevelState;
using inkhold::UnitManager;
using inkhold::UnitType;

// A camera straight above the origin, 96 screen pixels per world unit: screen x is world x and
// screen y is world z, with the screen's centre at the origin.
engine::Vec2 screenAt(float x, float z) {
    // With the size-10 camera of the fixture's scene, 1920 pixels of height cover 20 units, hence
    // 96 a unit: screenAt(-3, 0) is pixel (252, 960).
    return {540 + 96 * x, 960 + 96 * z};
}

// Each test starts in a running level with 100 ink, on a small scene and tables of its own, so
// expected sums follow from the numbers written in SetUp and not from the shipped balance.
class DrawTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // These files have to exist before LoadAll and LoadNow below read them.
        WriteAsset("Resources/Configs/Level.json", R"([{"Level": 1}])");
        WriteAsset("Resources/Configs/Ink.json", R"([{"Level": 1, "Max": 100}])");
        WriteAsset("Resources/Configs/InkCost.json",
                   R"([{"UnitType": "Knight", "Cost": 5}, {"UnitType": "Archer", "Cost": 6}])");
        // Two levels with different prefabs let a test tell from a soldier's object name which row
        // it came from.
        WriteAsset("Resources/Configs/UnitData.json",
                   R"([{"Level": 1, "KnightPrefab": "Low", "ArcherPrefab": "Low"},
                       {"Level": 2, "KnightPrefab": "High", "ArcherPrefab": "High"}])");
        WriteAsset("Resources/Unit/Low.json", R"({"components": [{"type": "BaseUnit"}]})");
        WriteAsset("Resources/Unit/High.json", R"({"components": [{"type": "BaseUnit"}]})");
        // The ground box reaches from x = 2.5 - 8.5 = -6 to 2.5 + 8.5 = 11, with its top at y = 0.
        // Strokes that go to x = 13 count on missing it.
        WriteAsset("Scenes/Field.json", R"({"objects": [
            {"name": "Camera", "transform": {"position": [0, 20, 0], "rotation": [90, 0, 0]},
             "components": [{"type": "Camera", "isMain": true, "orthographic": true,
                             "orthographicSize": 10}]},
            {"name": "Ground", "layer": "Ground", "components": [
                {"type": "BoxCollider", "center": [2.5, -0.5, 0], "size": [17, 1, 8]}]},
            {"name": "Draw", "components": [{"type": "Draw", "LineRoot": "@Draw/Lines",
                "LineItem": "@Draw/LineItem", "Ground": "@Ground"}],
             "children": [{"name": "Lines"}, {"name": "LineItem", "active": false}]}]})");
        inkhold::Config::Instance().LoadAll();
        ASSERT_TRUE(engine::Scenes::LoadNow("Field"));
        // Borrowed from the loaded scene, so the pointer is good only as long as that scene's
        // object lives.
        draw = engine::World::Get().Find("Draw")->GetComponent<Draw>();
        // Strokes are ignored in a state such as Win, so without this line the drawing tests would
        // place nobody.
        GameController::Instance().SetCurLevelState(LevelState::Running);
        GameController::Instance().InkRest = 100;
        Step();
    }
    // Presses at the first point, moves through the others one frame each, releases at the last.
    void Stroke(std::vector<engine::Vec2> points, bool release = true) {
        // Needs at least one point, as front() and back() of an empty vector are undefined. A
        // single point makes a tap: press and release at the same place.
        engine::Pointer::QueuePress(points.front());
        Step();
        for (size_t i = 1; i < points.size(); ++i) {
            engine::Pointer::QueueMove(points[i]);
            Step();
        }
        // With release false the finger stays down, so a caller can look at the unfinished stroke,
        // or change the game's state, before it queues the lift itself.
        if (release) {
            engine::Pointer::QueueRelease(points.back());
            Step();
        }
    }
    // Both ends are included: Straight(-3, 8) gives 12 points one unit apart, which draw 11
    // pieces.
    std::vector<engine::Vec2> Straight(int from, int to) {
        std::vector<engine::Vec2> points;
        for (int x = from; x <= to; ++x) {
            points.push_back(screenAt(static_cast<float>(x), 0));
        }
        return points;
    }
    // The order is that in which PlayerUnits is walked, and the ElementsAre checks depend on it
    // matching the order of the places along the stroke.
    std::vector<float> SoldierXs() {
        std::vector<float> xs;
        for (auto& [id, unit] : UnitManager::Instance().PlayerUnits) {
            xs.push_back(unit->GetTransform().Position().x);
        }
        return xs;
    }
    Draw* draw = nullptr;
};

MATCHER_P(Near, value, "") {
    return std::abs(arg - value) < 1e-3;
}

// Places lie 3, 6 and 9 units along a stroke that starts at x = -3, which gives x = 0, 3 and 6.
// Three knights at 5 ink take 100 down to 85, and the 11 pieces go to the pool when the finger
// lifts.
TEST_F(DrawTest, TenUnitsOfKnightStrokeGiveThreePaidSoldiersAtThreeSixNine) {
    Stroke(Straight(-3, 8));  // pieces start at -3 .. 7: recorded points span 10 units
    EXPECT_THAT(SoldierXs(), testing::ElementsAre(Near(0.f), Near(3.f), Near(6.f)));
    EXPECT_EQ(GameController::Instance().InkRest, 85);
    EXPECT_EQ(draw->LineCount(), 0u);
    EXPECT_EQ(draw->PooledLineCount(), 11u);
    EXPECT_FLOAT_EQ(draw->ItemSize, 3);
}

// Places are paid for from the start of the stroke, so the one knight stands at the first place, x
// = 0. The second stroke leaves the count at one, the soldier of the first.
TEST_F(DrawTest, InkShortCutsTheFormationAtItsEnd) {
    GameController::Instance().InkRest = 5;  // exactly one knight
    Stroke(Straight(-3, 8));
    EXPECT_THAT(SoldierXs(), testing::ElementsAre(Near(0.f)));
    EXPECT_EQ(GameController::Instance().InkRest, 0);
    Stroke(Straight(-3, 8));  // nothing left: nobody, and the pieces vanish all the same
    EXPECT_EQ(SoldierXs().size(), 1u);
    EXPECT_EQ(draw->LineCount(), 0u);
}

TEST_F(DrawTest, TapsAndSinglePiecesPlaceNobody) {
    Stroke({screenAt(0, 0)});
    Stroke({screenAt(0, 0), screenAt(0.3f, 0)});  // never 0.5 on the ground
    // Only the start of a piece is recorded, so even a piece two units long leaves a stroke
    // without length.
    Stroke({screenAt(0, 0), screenAt(2, 0)});     // one piece, one point
    EXPECT_TRUE(SoldierXs().empty());
    EXPECT_EQ(GameController::Instance().InkRest, 100);
}

TEST_F(DrawTest, StrokeOffTheGroundPausesAndABridgeJoinsIt) {
    // The ground ends at x = 11.
    Stroke({screenAt(6, 0), screenAt(7, 0), screenAt(8, 0), screenAt(9, 0), screenAt(13, 0),
            screenAt(14, 0), screenAt(10, 0)},
           false);
    // The recorded points are 6, 7, 8 and 9. The moves to 13 and 14 add none, and the fourth piece
    // runs from 9 to 10 once the pointer is back on the ground.
    ASSERT_EQ(draw->LinePoints().size(), 4u);
    EXPECT_NEAR(draw->LinePoints()[3].x, 9, 1e-3);  // the bridge starts where the stroke left
    EXPECT_EQ(draw->LineCount(), 4u);
}

// The press decides: a stroke that begins off the ground does not start later, although 9, 7 and 5
// are all on it.
TEST_F(DrawTest, PressOffTheGroundDrawsNothing) {
    Stroke({screenAt(13, 0), screenAt(9, 0), screenAt(7, 0), screenAt(5, 0)}, false);
    EXPECT_TRUE(draw->LinePoints().empty());
}

// Three knights at 5 leave 85, while three archers at 6 would leave 82, so the ink shows which
// type was charged as well as which was placed.
TEST_F(DrawTest, TheTypeAtTheLiftDecides) {
    UnitManager::Instance().SelectedUnitType = UnitType::Archer;
    Stroke(Straight(-3, 8), false);
    UnitManager::Instance().SelectedUnitType = UnitType::Knight;
    engine::Pointer::QueueRelease(screenAt(8, 0));
    Step();
    EXPECT_EQ(SoldierXs().size(), 3u);
    EXPECT_EQ(GameController::Instance().InkRest, 85);
}

TEST_F(DrawTest, TypesWithoutSpacingPlaceNobody) {
    UnitManager::Instance().SelectedUnitType = UnitType::CoinBox;
    Stroke(Straight(-3, 8));
    EXPECT_TRUE(SoldierXs().empty());
    EXPECT_EQ(GameController::Instance().InkRest, 100);
}

// Each stroke records starts from -3 to 1, four units, which is room for one knight. The first
// comes from the level 1 row and the second from level 2, the highest in the table.
TEST_F(DrawTest, TrialSoldiersComeAtTheHighestLevel) {
    Stroke(Straight(-3, 2));
    GameController::Instance().IsTestMaxLevel = true;
    Stroke(Straight(-3, 2));
    std::vector<std::string> names;
    for (auto& [id, unit] : UnitManager::Instance().PlayerUnits) {
        names.push_back(unit->Owner().Name());
    }
    EXPECT_THAT(names, testing::ElementsAre("Low(Clone)", "High(Clone)"));
}

TEST_F(DrawTest, NothingIsSeenOutsideTheCountdownAndTheBattle) {
    GameController::Instance().SetCurLevelState(LevelState::Win);
    Stroke(Straight(-3, 8));
    EXPECT_TRUE(SoldierXs().empty());
    // An empty pool shows that no piece was ever made, since the pieces of a finished stroke would
    // be waiting there.
    EXPECT_EQ(draw->PooledLineCount(), 0u);
}

TEST(FormationTest, AWholeNumberOfSpacingsGetsEveryPlace) {
    // Nine units along x in uneven pieces whose float lengths sum to a hair under three spacings.
    std::vector<engine::Vec3> stroke;
    // The last place falls exactly on the end of the stroke, so a plain comparison of the summed
    // lengths would lose it to rounding.
    for (float x : {0.0f, 1.41112256f, 6.83413935f, 8.03719139f, 9.0f}) {
        stroke.push_back({1 + x, 0, 2});
    }
    std::vector<engine::Vec3> places = inkhold::FormationPoints(stroke, 3);
    ASSERT_EQ(places.size(), 3u);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_NEAR(places[i].x, 4 + 3.0f * i, 1e-4f) << i;
        EXPECT_EQ(places[i].z, 2);
    }
    // Three spacings of 3.01 need 9.03 units and the stroke has 9, so the rounding allowance must
    // stay well below 0.03.
    EXPECT_EQ(inkhold::FormationPoints(stroke, 3.01f).size(), 2u);  // a real shortfall stays one
    EXPECT_TRUE(inkhold::FormationPoints(stroke, 0).empty());
}

// DrawTest already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in that base a second time.
class StrokeAcrossLevelEndTest : public DrawTest, public testing::WithParamInterface<LevelState> {};

TEST_P(StrokeAcrossLevelEndTest, AStrokeHeldWhenTheLevelEndsIsDroppedWithoutSoldiers) {
    Stroke(Straight(-3, 8), false);
    ASSERT_EQ(draw->LineCount(), 11u);
    // The state changes while the finger is still down. The next step has to return the pieces and
    // clear the points, or the lift in the following level would turn the old stroke into
    // soldiers.
    GameController::Instance().SetCurLevelState(GetParam());
    Step();
    EXPECT_EQ(draw->LineCount(), 0u);
    EXPECT_EQ(draw->PooledLineCount(), 11u);
    EXPECT_TRUE(draw->LinePoints().empty());

    // The next level runs and the finger lifts there (the tap that replayed): nobody comes.
    GameController::Instance().SetCurLevelState(LevelState::Running);
    engine::Pointer::QueueRelease(screenAt(8, 0));
    Step();
    EXPECT_TRUE(SoldierXs().empty());
    EXPECT_EQ(GameController::Instance().InkRest, 100);
    Stroke(Straight(-3, 8));  // and the next stroke works as ever
    EXPECT_EQ(SoldierXs().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Ends, StrokeAcrossLevelEndTest,
                         testing::Values(LevelState::Win, LevelState::Lose, LevelState::Waitting));

TEST_F(DrawTest, TheMarkersShowThePlacesAndTheLiftSaysWhyNobodyCame) {
    GameController::Instance().InkRest = 10;  // two knights of the three places
    Stroke(Straight(-3, 8), false);
    // Both counts are read before the lift: the places at 3, 6 and 9 units are all marked, but 10
    // ink pays for two knights at 5.
    EXPECT_EQ(draw->PreviewPlaceCount(), 3u);
    EXPECT_EQ(draw->PreviewPaidCount(), 2u);
    engine::Pointer::QueueRelease(screenAt(8, 0));
    Step();
    EXPECT_EQ(SoldierXs().size(), 2u);
    EXPECT_EQ(draw->Lifts().back().shownPaid, 2u);
    EXPECT_FALSE(draw->Lifts().back().refused.has_value());

    Stroke(Straight(-3, 8));  // no ink left
    EXPECT_EQ(draw->Lifts().back().refused, inkhold::StrokeRefusal::NoInk);
    // The ink is still 0 here, yet the tap is refused as too short and the next stroke as off the
    // field, so those reasons come ahead of the lack of ink.
    Stroke({screenAt(0, 0)});
    EXPECT_EQ(draw->Lifts().back().refused, inkhold::StrokeRefusal::TooShort);
    Stroke({screenAt(13, 0), screenAt(9, 0), screenAt(7, 0), screenAt(5, 0)});
    EXPECT_EQ(draw->Lifts().back().refused, inkhold::StrokeRefusal::OffTheField);
    // Each of the four releases adds one entry, whether it placed soldiers or was refused.
    EXPECT_EQ(draw->Lifts().size(), 4u);
}

}  // namespace
