// What a fighter shows in a crowd, on the shipped units: a ground ring in its side's colour while
// it stands, and a bar over it once struck that follows its hit points and goes at its fall.
#include <gtest/gtest.h>

#include "engine/render/model_renderer.h"
#include "game/battle/base_unit.h"
#include "game/battle/unit_manager.h"
#include "game/battle/unit_marks.h"
#include "game/core/config.h"
#include "support/game_test.h"

namespace {

using engine::ModelRenderer;
using inkhold::BaseUnit;
using inkhold::UnitManager;
using inkhold::UnitType;

class UnitMarksTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        inkhold::Config::Instance().LoadAll();
    }
    static BaseUnit& Make(bool enemy, UnitType type) {
        return *UnitManager::Instance().CreateUnit(enemy, type, {}, {0, 0, 1}, 1);
    }
    static const ModelRenderer& ModelOf(const BaseUnit& unit) {
        return *unit.Owner().GetComponent<ModelRenderer>();
    }
};

TEST_F(UnitMarksTest, EveryFighterStandsOnARingOfItsSidesColourWithNoBarAtFullHitPoints) {
    for (UnitType type : {UnitType::Knight, UnitType::Archer, UnitType::HopLite, UnitType::Dragon,
                          UnitType::Giant}) {
        for (bool enemy : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << inkhold::UnitTypeName(type) << (enemy ? " enemy" : ""));
            BaseUnit& unit = Make(enemy, type);
            const ModelRenderer& model = ModelOf(unit);
            EXPECT_EQ(model.ringColor,
                      enemy ? inkhold::kEnemyMarkColor : inkhold::kPlayerMarkColor);
            EXPECT_GT(model.ringRadius, unit.UnitRadius);
            EXPECT_FALSE(model.barVisible);
        }
    }
    // The sides' colours tell apart at a glance: one mostly blue, the other mostly red.
    EXPECT_GT(inkhold::kPlayerMarkColor.b, inkhold::kPlayerMarkColor.r + 0.5f);
    EXPECT_GT(inkhold::kEnemyMarkColor.r, inkhold::kEnemyMarkColor.b + 0.5f);
}

TEST_F(UnitMarksTest, TheBarFollowsTheHitPointsLeftAndGoesAtTheFall) {
    BaseUnit& giant = Make(true, UnitType::Giant);
    const float start = giant.HP;
    ASSERT_GT(start, 0);
    const ModelRenderer& model = ModelOf(giant);

    giant.OnDamage(start / 4);
    EXPECT_TRUE(model.barVisible);
    EXPECT_FLOAT_EQ(model.barFill, 0.75f);
    EXPECT_EQ(model.barColor, (engine::Color{inkhold::kEnemyMarkColor.r, inkhold::kEnemyMarkColor.g,
                                             inkhold::kEnemyMarkColor.b, 1}));
    giant.OnDamage(start / 2);
    EXPECT_FLOAT_EQ(model.barFill, 0.25f);
    EXPECT_EQ(model.ringColor, inkhold::kEnemyMarkColor);

    // Exactly to 0: fallen, with neither bar nor ring; blows on the fallen change nothing.
    giant.OnDamage(start / 4);
    EXPECT_EQ(giant.CurState, inkhold::UnitState::Dead);
    EXPECT_FALSE(model.barVisible);
    EXPECT_EQ(model.ringColor.a, 0);
    giant.OnDamage(start);
    EXPECT_FALSE(model.barVisible);
    EXPECT_EQ(model.ringColor.a, 0);
}

}  // namespace
