// The shipped battle content: every unit template of the unit table (and the coin box and the
// arrow) is complete, the layers meet as the arrows need, and real battles in Scene1 end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/model_pose.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/trail_effect.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "game/battle/archer.h"
#include "game/battle/arrow.h"
#include "game/battle/castal.h"
#include "game/battle/coin_box.h"
#include "game/battle/dragon.h"
#include "game/battle/giant.h"
#include "game/battle/hop_lite.h"
#include "game/battle/knight.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"

namespace {

using engine::Vec3;
using inkhold::BaseUnit;
using inkhold::GameController;
using inkhold::LevelState;
using inkhold::UnitManager;
using inkhold::UnitType;

// The types that have templates in the unit table. The template test walks this list and
// RealBattleTest runs once per entry, so a type added here gets both.
const UnitType kFighters[] = {UnitType::Knight, UnitType::Archer, UnitType::HopLite,
                              UnitType::Dragon, UnitType::Giant};

// Unlike BattleTest, this fixture writes no assets of its own and loads the real tables, so a
// change to the game's data can fail these tests.
class BattleContentTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        inkhold::Config::Instance().LoadAll();
    }
    // A dynamic_cast also accepts a subclass of the type asked for. Each value without a case of
    // its own is checked as a coin box.
    static bool IsOfType(const BaseUnit& unit, UnitType type) {
        switch (type) {
            case UnitType::Knight:
                return dynamic_cast<const inkhold::Knight*>(&unit) != nullptr;
            case UnitType::Archer:
                return dynamic_cast<const inkhold::Archer*>(&unit) != nullptr;
            case UnitType::HopLite:
                return dynamic_cast<const inkhold::HopLite*>(&unit) != nullptr;
            case UnitType::Dragon:
                return dynamic_cast<const inkhold::Dragon*>(&unit) != nullptr;
            case UnitType::Giant:
                return dynamic_cast<const inkhold::Giant*>(&unit) != nullptr;
            default:
                return dynamic_cast<const inkhold::CoinBox*>(&unit) != nullptr;
        }
    }
    // Resting bodies on the root, a collider and an animator whose states answer 0 to 3.
    static void ExpectUnitBasics(const BaseUnit& unit, const std::string& name) {
        // The ASSERT lines guard the pointers used after them. They leave only this helper, so the
        // calling test goes on with its own checks after a failure here.
        const engine::Object& object = unit.Owner();
        EXPECT_NE(object.GetComponent<engine::Collider>(), nullptr) << name;
        auto* body = object.GetComponent<engine::Body>();
        ASSERT_NE(body, nullptr) << name;
        EXPECT_FALSE(body->isKinematic) << name;
        EXPECT_TRUE(body->useGravity) << name;
        auto* animator = object.GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << name;
        const engine::AnimController* controller = animator->Controller();
        ASSERT_NE(controller, nullptr) << name;
        EXPECT_NE(controller->Find(0), nullptr) << name;
        EXPECT_NE(controller->Find(3), nullptr) << name;
        EXPECT_NE(object.GetComponent<engine::ModelRenderer>(), nullptr) << name;
    }
};

// Walks every level, side and fighter type, but checks a template once, at the first level that
// names it. No step runs, so the units piled up at the origin do not fight.
TEST_F(BattleContentTest, EveryUnitTemplateOfTheTableIsComplete) {
    std::set<std::string> seen;
    for (int level = 1; level <= inkhold::Config::Instance().GetUnitMaxLevel(); ++level) {
        for (bool enemy : {false, true}) {
            for (UnitType type : kFighters) {
                // The column name is put together from the type and the side, for example
                // KnightPrefab or KnightEnemyPrefab.
                std::string name = inkhold::Config::Instance().RequireUnitData(level).Text(
                    inkhold::UnitTypeName(type) + (enemy ? "EnemyPrefab" : "Prefab"));
                // insert reports false in second for a name already in the set, which happens when
                // several levels share one template.
                if (!seen.insert(name).second) {
                    continue;
                }
                // Adds the template's name to each failure below, including those that carry no
                // message.
                SCOPED_TRACE(name);
                BaseUnit* unit =
                    UnitManager::Instance().CreateUnit(enemy, type, {}, {0, 0, 1}, level);
                ASSERT_NE(unit, nullptr);
                EXPECT_TRUE(IsOfType(*unit, type));
                EXPECT_EQ(unit->UType, type);
                EXPECT_GT(unit->Speed, 0);
                EXPECT_GT(unit->AttackSpeed, 0);
                EXPECT_GT(unit->UnitRadius, 0);
                ExpectUnitBasics(*unit, name);
                // A cast to a reference throws std::bad_cast when the unit is not a FightingUnit,
                // so the test fails here and cannot go on with a null.
                auto& fighter = dynamic_cast<inkhold::FightingUnit&>(*unit);
                EXPECT_TRUE(fighter.HitPoint);
                // The blow's event comes before the next blow can start.
                const engine::AnimState* attack =
                    unit->Owner().GetComponent<engine::Animator>()->Controller()->Find(2);
                // State 2 is the attack. Both ASSERT lines are needed before events[0] can be
                // read.
                ASSERT_NE(attack, nullptr);
                ASSERT_EQ(attack->events.size(), 1u);
                // The event names its method as text, so renaming OnAnimAttack in the code means
                // changing the animation data too.
                EXPECT_EQ(attack->events[0].method, "OnAnimAttack");
                // AttackSpeed counts blows per second: at 2, a blow may start every 0.5 s and the
                // event has to come before that.
                EXPECT_LT(attack->events[0].time, 1 / unit->AttackSpeed);
                if (type == UnitType::Archer) {
                    EXPECT_NE(unit->GetTransform().Find("ArrowStart"), nullptr);
                }
                if (type == UnitType::Dragon) {
                    engine::Object* effect = unit->GetTransform().Find("Effect");
                    ASSERT_NE(effect, nullptr);
                    // The dragon's blow switches this object on, so the template has to start with
                    // it off. For the same reason the search below must include inactive objects.
                    EXPECT_FALSE(effect->ActiveSelf());
                    EXPECT_NE(effect->GetComponentInChildren<engine::ParticleEffect>(
                                  engine::Inactive::Include),
                              nullptr);
                }
                if (type == UnitType::Giant) {
                    EXPECT_GT(dynamic_cast<inkhold::Giant&>(*unit).AttackArea, 0);
                }
                // The player's side is blue, the enemy's red.
                const auto& model = *unit->Owner().GetComponent<engine::ModelRenderer>();
                // Relies on the third part of every model being its body; reordering a model's
                // parts would make this compare another part's color.
                engine::Color body = model.parts[2].color;
                EXPECT_EQ(enemy, body.r > body.b);
                // The health bar floats clear of the model standing at rest.
                std::vector<engine::Mat4> rest;
                // An empty pose leaves the parts at rest and yields one matrix for each, with the
                // part's size included.
                engine::PoseModel(model.parts, {}, rest);
                float top = 0;
                for (const engine::Mat4& m : rest) {
                    // Half the vertical extent of a unit cube after the matrix: half the sum of
                    // what its three axes add to y. An upright part 0.4 tall gives 0.2; a cube of
                    // side 1 tilted by 45 degrees gives 0.5 x (0.71 + 0.71) = 0.71.
                    const float halfHeight =
                        0.5f * (std::fabs(m.m[0][1]) + std::fabs(m.m[1][1]) + std::fabs(m.m[2][1]));
                    // m[3][1] is the height of the part's center, so the sum is its highest point.
                    top = std::max(top, m.m[3][1] + halfHeight);
                }
                // With a model 1.8 high, the bar has to lie between 1.9 and 2.4.
                EXPECT_GT(model.barHeight, top + 0.1f);
                EXPECT_LT(model.barHeight, top + 0.6f);
            }
        }
    }
    // Guards against a loop that quietly skips templates. The number has to follow when the table
    // gains or loses one.
    EXPECT_EQ(seen.size(), 40u);
}

TEST_F(BattleContentTest, TheCoinBoxAndTheArrowAreComplete) {
    inkhold::PlayerData::Instance().SetCurLevel(4);  // a coin-box level
    auto& box = dynamic_cast<inkhold::CoinBox&>(
        *UnitManager::Instance().CreateUnit(true, UnitType::CoinBox, {}, {0, 0, 1}, 1));
    ExpectUnitBasics(box, "CoinBox");
    EXPECT_EQ(box.UType, UnitType::CoinBox);
    EXPECT_TRUE(box.HitPoint);
    ASSERT_TRUE(box.HitEffect);
    EXPECT_FALSE(box.HitEffect->ActiveSelf());
    EXPECT_NE(
        box.HitEffect->GetComponentInChildren<engine::ParticleEffect>(engine::Inactive::Include),
        nullptr);

    inkhold::Arrow* arrow = inkhold::Arrow::GetArrow();
    auto* body = arrow->Owner().GetComponent<engine::Body>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_NE(arrow->Owner().GetComponent<engine::Collider>(), nullptr);
    // The trail's material must offer _Color, or code that sets the trail's color by that name has
    // nothing to set.
    EXPECT_TRUE(arrow->Trail().material().GetShader().FindProperty("_Color"));
    EXPECT_GT(arrow->Speed, 0);

    for (const char* effect : {"Effects/hit", "Effects/die"}) {
        const engine::Object* temp = engine::Resources::LoadTemplate(effect);
        ASSERT_NE(temp, nullptr);
        EXPECT_NE(temp->GetComponentInChildren<engine::ParticleEffect>(engine::Inactive::Include),
                  nullptr)
            << effect;
    }
}

// Checks both arrow layers against both sides, and the arrows against each other, so a wrong entry
// in the collision matrix shows up here and not as arrows that pass through their targets.
TEST_F(BattleContentTest, ArrowsMeetTheOtherSideOnly) {
    auto layer = [](const char* name) { return engine::Layers::NameToLayer(name); };
    EXPECT_TRUE(engine::Physics::LayersCollide(layer("PlayerArrow"), layer("Enemy")));
    EXPECT_TRUE(engine::Physics::LayersCollide(layer("EnemyArrow"), layer("Player")));
    EXPECT_FALSE(engine::Physics::LayersCollide(layer("PlayerArrow"), layer("Player")));
    EXPECT_FALSE(engine::Physics::LayersCollide(layer("EnemyArrow"), layer("Enemy")));
    EXPECT_FALSE(engine::Physics::LayersCollide(layer("PlayerArrow"), layer("EnemyArrow")));
}

TEST_F(BattleContentTest, PlacingALevelEmptiesTheArrowPool) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
    // Taking an arrow and giving it back leaves one in the pool. The size check after it makes
    // sure there is something for LoadLevel to clear.
    inkhold::Arrow::ReturnArrow(*inkhold::Arrow::GetArrow());
    ASSERT_EQ(inkhold::Arrow::ArrowPool.size(), 1u);
    inkhold::GameManager::Instance().LoadLevel("Scene1", "Level1");
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::CountingDown);
    EXPECT_TRUE(inkhold::Arrow::ArrowPool.empty());
}

class RealBattleTest : public BattleContentTest, public testing::WithParamInterface<UnitType> {
protected:
    void SetUp() override {
        BattleContentTest::SetUp();
        ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
        // The battle is held in the countdown so that a test can place its units first and then
        // switch to Running itself.
        GameController::Instance().SetCurLevelState(LevelState::CountingDown);
    }
    // Runs until the win or `seconds` of game time.
    bool RunUntilWin(double seconds) {
        // The state is looked at after every half second, so 40 seconds means at most 80 checks. A
        // loss does not end the loop early; it runs out and returns false.
        for (double t = 0; t < seconds; t += 0.5) {
            StepSeconds(0.5);
            if (GameController::Instance().CurLevelState() == LevelState::Win) {
                return true;
            }
        }
        return false;
    }
};

TEST_P(RealBattleTest, TwoPlayerUnitsBeatAnEnemyKnight) {
    UnitManager& units = UnitManager::Instance();
    units.CreateUnit(false, GetParam(), {-1, 0, -4}, {0, 0, 1}, 1);
    units.CreateUnit(false, GetParam(), {1, 0, -4}, {0, 0, 1}, 1);
    units.CreateUnit(true, UnitType::Knight, {0, 0, 6}, {0, 0, -1}, 1);
    // Set after all three units are placed, so that the battle begins with both sides on the
    // field.
    GameController::Instance().SetCurLevelState(LevelState::Running);
    EXPECT_TRUE(RunUntilWin(40));
    EXPECT_TRUE(units.EnemyUnits.empty());
    EXPECT_TRUE(inkhold::UIManager::Instance().IsUIOpened("WinUI"));
}

// With no player units on the field the castle is all there is to attack, and nothing is there to
// kill the enemy within the 20 seconds.
TEST_P(RealBattleTest, AnEnemyUnitAttacksTheCastle) {
    BaseUnit* enemy =
        UnitManager::Instance().CreateUnit(true, GetParam(), {0, 0, 4}, {0, 0, -1}, 1);
    GameController::Instance().SetCurLevelState(LevelState::Running);
    // Read before any time passes, so the comparison does not depend on the castle's configured
    // hit points.
    const float full = inkhold::Castal::Instance->HP;
    StepSeconds(20);
    EXPECT_LT(inkhold::Castal::Instance->HP, full);
    EXPECT_NE(enemy->CurState, inkhold::UnitState::Dead);
}

INSTANTIATE_TEST_SUITE_P(Scene1, RealBattleTest, testing::ValuesIn(kFighters),
                         [](const testing::TestParamInfo<UnitType>& info) {
                             // GoogleTest puts this into the test's name, which allows only
                             // letters, digits and underscores and must be unique.
                             return inkhold::UnitTypeName(info.param);
                         });

}  // namespace
