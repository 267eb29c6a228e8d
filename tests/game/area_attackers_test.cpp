// Giants and dragons: who a blow collects before it damages them (the giant's circle around its
// target, the dragon's cone in front of it), how the giant steers, and the dragon's breath.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "battle_fixture.h"
#include "engine/nav/nav_agent.h"
#include "engine/render/particle_effect.h"
#include "game/battle/blow_lists.h"
#include "game/battle/dragon.h"
#include "game/battle/giant.h"
#include "game/battle/knight.h"

namespace {

using engine::Vec3;
using inkhold::BaseUnit;
using inkhold::Dragon;
using inkhold::Giant;
using inkhold::Knight;
using inkhold::UnitState;
using inkhold::UnitType;

// This and the next constant repeat GiantAttack and DragonAttack of the level 1 row that
// BattleTest::SetUp writes, so both places have to change together. AreaStatsComeFromTheirOwnKeys
// checks that they agree.
constexpr float kGiantAttack = 40;
constexpr float kDragonAttack = 25;

class AreaAttackerTest : public testing_support::BattleTest {
protected:
    // The state is written into CurState after creation, so a test can place a unit as None or
    // Dead without playing a battle. Such a unit keeps its full hit points, which shows whether a
    // blow reached even a corpse.
    Knight& Unit(bool enemy, Vec3 at, UnitState state = UnitState::Waiting) {
        Knight& knight = Make<Knight>(enemy, UnitType::Knight, at);
        knight.CurState = state;
        return knight;
    }
    // kHP is what an unhurt knight has, so this fits the units made by Unit and not a giant (600)
    // or a dragon (300).
    static bool Struck(const BaseUnit& unit) { return unit.HP < kHP; }
};

// Every area blow fills the same shared lists. A blow struck while another holds them (from a
// victim's hook) must get lists of its own and leave the first blow's as they were; the next blow
// starts from empty lists that kept their room.
TEST_F(AreaAttackerTest, ABlowInsideABlowLeavesTheOuterBlowsListsAlone) {
    Knight& a = Unit(true, {0, 0, 1});
    Knight& b = Unit(true, {0, 0, 2});
    {
        inkhold::BorrowedBlowLists outer;
        outer->candidates.push_back(&a);
        outer->victims.emplace_back(&a);
        {
            // Borrowed while outer is still alive, which is the nested case. The closing brace
            // gives these lists back before the outer ones are looked at again.
            inkhold::BorrowedBlowLists inner;
            EXPECT_TRUE(inner->candidates.empty());
            EXPECT_TRUE(inner->victims.empty());
            inner->candidates.push_back(&b);
            inner->victims.emplace_back(&b);
        }
        EXPECT_THAT(outer->candidates, testing::ElementsAre(&a));
        ASSERT_EQ(outer->victims.size(), 1u);
        EXPECT_EQ(outer->victims[0].get(), &a);
    }
    inkhold::BorrowedBlowLists next;
    EXPECT_TRUE(next->candidates.empty());
    EXPECT_TRUE(next->victims.empty());
    // Capacity left over from an earlier push_back shows that the storage is reused, since
    // clearing a vector keeps its capacity.
    EXPECT_GE(next->candidates.capacity(), 1u);
}

// Distances are measured from the target at z 1.5 and not from the giant at the origin. The units
// to be spared differ in one respect each: one is a little too far away, the other is on the
// giant's own side.
TEST_F(AreaAttackerTest, AGiantsBlowHitsEveryOpposingUnitWithinTheAreaOfItsTarget) {
    Giant& giant = Make<Giant>(false, UnitType::Giant, {});
    Knight& target = Unit(true, {0, 0, 1.5f});
    Knight& stacked = Unit(true, {0, 0, 1.5f});
    Knight& atTheEdge = Unit(true, {2, 0, 1.5f});  // AttackArea 2, inclusive
    // Raised straight up by 2.01, so it is out of the area only because height counts in the
    // distance.
    Knight& beyond = Unit(true, {0, 2.01f, 1.5f});
    Knight& outOfPlay = Unit(true, {-1, 0, 1.5f}, UnitState::None);
    Knight& corpse = Unit(true, {0, 0, 2.5f}, UnitState::Dead);
    Knight& friendly = Unit(false, {0, 0, 2});
    giant.CurTarget = &target;
    target.HP = kGiantAttack;  // dies first: the others were collected before
    giant.OnAnimAttack();
    EXPECT_EQ(target.CurState, UnitState::Dead);
    // Neither None nor Dead keeps a unit out of the area. The exact value, 100 - 40 = 60, also
    // shows that each was struck once.
    for (Knight* hit : {&stacked, &atTheEdge, &outOfPlay, &corpse}) {
        EXPECT_EQ(hit->HP, kHP - kGiantAttack);
    }
    EXPECT_FALSE(Struck(beyond));
    EXPECT_FALSE(Struck(friendly));
    EXPECT_EQ(Animation(giant), 0);
}

TEST_F(AreaAttackerTest, AGiantWhoseTargetDiedOrWentHitsNobody) {
    Giant& giant = Make<Giant>(false, UnitType::Giant, {});
    Knight& target = Unit(true, {0, 0, 1.5f}, UnitState::Dead);
    // Only 0.5 from the target, well inside the area of 2, so it would lose hit points if the blow
    // went ahead.
    Knight& near = Unit(true, {0.5f, 0, 1.5f});
    giant.CurTarget = &target;
    giant.OnAnimAttack();
    EXPECT_EQ(target.HP, kHP);
    EXPECT_FALSE(Struck(near));

    Knight& gone = Unit(true, {0, 0, 1});
    giant.CurTarget = &gone;
    // A step runs between Destroy and the blow, so the giant strikes after its target has gone.
    // The unit near is about 0.71 from that spot and would be within the area.
    gone.Owner().Destroy();
    Step();
    giant.OnAnimAttack();
    EXPECT_FALSE(Struck(near));
    EXPECT_EQ(Animation(giant), 0);
}

TEST_F(AreaAttackerTest, AGiantSteersStraightAtItsTargetInsteadOfAskingForAPath) {
    Giant& giant = Make<Giant>(true, UnitType::Giant, {});
    Knight& target = Unit(false, {3, 0, 4});
    giant.CurState = UnitState::FindingTarget;
    // Called by hand to pick the target. No step runs in this test, so the giant stays at the
    // origin and the expected directions can be worked out from there.
    giant.FindingTarget();
    auto* agent = giant.Owner().GetComponent<engine::NavAgent>();
    giant.Moving();
    EXPECT_FALSE(agent->HasPath());
    // The target at (3, 0, 4) is 5 away, which gives the direction (0.6, 0, 0.8). With the
    // fixture's Speed of 3 the velocity is (1.8, 0, 2.4).
    EXPECT_NEAR(engine::Distance(agent->Velocity(), Vec3(0.6f, 0, 0.8f) * giant.Speed), 0, 1e-5);
    target.GetTransform().SetPosition({-4, 0, 3});  // re-aimed every tick
    giant.Moving();
    EXPECT_NEAR(engine::Distance(agent->Velocity(), Vec3(-0.8f, 0, 0.6f) * giant.Speed), 0, 1e-5);
    // The target is now 1.5 away while the fixture gives the giant an AttackDistance of 1, so the
    // switch to Attacking allows more than that bare distance.
    target.GetTransform().SetPosition({1.5f, 0, 0});
    giant.Moving();
    EXPECT_EQ(giant.CurState, UnitState::Attacking);
    EXPECT_EQ(agent->Velocity(), Vec3(0, 0, 0));
}

// One dragon setting and where opposing units stand; the target stands beside the dragon.
struct ConeCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Lowest cosine between the dragon's forward and the direction to a unit that still counts as
    // hit; 0.7 is about 45.6 degrees to either side.
    float cosLow;
    // Highest cosine that is hit. At 0.9 the middle of the cone is spared: a unit at (2, 0, 2.5)
    // has cosine 2.5 / 3.2 = 0.78 and is hit, while one straight ahead has 1 and is not.
    float cosHigh;
    float scaleZ;
    Vec3 at;
    bool hit;
};
// GoogleTest finds this overload by argument type and uses it in failure messages; without it the
// parameter would be printed as raw bytes.
void PrintTo(const ConeCase& c, std::ostream* os) {
    *os << c.name;
}

class DragonConeTest : public AreaAttackerTest, public testing::WithParamInterface<ConeCase> {};

TEST_P(DragonConeTest, TheBreathHitsUnitsWithinReachInsideTheCone) {
    const ConeCase& c = GetParam();
    Dragon& dragon = Make<Dragon>(false, UnitType::Dragon, {});  // faces +z
    dragon.CosLowLimit = c.cosLow;
    dragon.CosHighLimit = c.cosHigh;
    dragon.GetTransform().SetLocalScale({1, 1, c.scaleZ});
    // Gives the dragon a living target, which the blow needs, but at a right angle to its forward:
    // the cosine is 0, below every low limit used here.
    Knight& target = Unit(true, {2, 0, 0});
    // If this scale counted, the allowance would be 0.5 x 5 + 0.5 = 3 and the reach 6, so the
    // BeyondReach unit at 4.1 would be hit.
    target.GetTransform().SetLocalScale({1, 1, 5});  // the target's own scale plays no part
    Knight& unit = Unit(true, c.at);
    dragon.CurTarget = &target;
    dragon.OnAnimAttack();
    EXPECT_EQ(unit.HP, c.hit ? kHP - kDragonAttack : kHP);
    EXPECT_FALSE(Struck(target));  // not faced yet
}

// AttackDistance 3; allowance = target radius 0.5 x own scale z + own radius 0.5.
INSTANTIATE_TEST_SUITE_P(
    Breath, DragonConeTest,
    testing::Values(ConeCase{"StraightAhead", 0.7f, 1, 1, {0, 0, 3}, true},
                    ConeCase{"AtTheEdgeOfReach", 0.7f, 1, 1, {0, 0, 4}, true},
                    ConeCase{"BeyondReach", 0.7f, 1, 1, {0, 0, 4.1f}, false},
                    ConeCase{"OwnScaleWidensTheAllowance", 0.7f, 1, 2, {0, 0, 4.5f}, true},
                    ConeCase{"InsideTheCone", 0.7f, 1, 1, {1, 0, 3}, true},
                    ConeCase{"HeightDoesNotTurnTheCone", 0.7f, 1, 1, {0, 2, 2}, true},
                    ConeCase{"Beside", 0.7f, 1, 1, {-3, 0, 0}, false},
                    ConeCase{"Behind", 0.7f, 1, 1, {0, 0, -2}, false},
                    ConeCase{"ARingSparesStraightAhead", 0.7f, 0.9f, 1, {0, 0, 3}, false},
                    ConeCase{"ARingHitsItsBand", 0.7f, 0.9f, 1, {2, 0, 2.5f}, true}),
    [](const testing::TestParamInfo<ConeCase>& info) { return info.param.name; });

// A cone whose high limit is 1 keeps the unit dead ahead on any line, not only along an axis:
// the float cosine of such a unit can come out a hair above 1.
TEST_F(AreaAttackerTest, ADragonFacingItsTargetAlongASlantedLineBreathesOnIt) {
    // Each pair is the dragon's place and its target's. They lie about 2.3 to 3 apart, inside the
    // reach of 4, so the angle alone decides the result.
    const Vec3 lines[][2] = {
        {{0.3f, 0, -1.7f}, {2.1f, 0, 0.6f}}, {{-4.2f, 0, 3.3f}, {-2.5f, 0, 1.1f}},
        {{1, 0, 1}, {2.9f, 0, 2.3f}},        {{5.5f, 0, -2}, {3.7f, 0, -0.2f}},
        {{-0.7f, 0, 0.4f}, {0.9f, 0, 2.6f}}, {{2.2f, 0, 7.1f}, {0.1f, 0, 5.9f}},
        {{-3, 0, -3}, {-1.2f, 0, -5.4f}},    {{0.05f, 0, 0.05f}, {1.75f, 0, 1.85f}},
    };
    for (size_t line = 0; line < std::size(lines); ++line) {
        const auto& [from, to] = lines[line];
        Dragon& dragon = Make<Dragon>(false, UnitType::Dragon, from);
        dragon.CosLowLimit = 0.7f;
        dragon.CosHighLimit = 1;
        dragon.GetTransform().SetForward(to - from);
        Knight& target = Unit(true, to);
        dragon.CurTarget = &target;
        dragon.OnAnimAttack();
        EXPECT_EQ(target.HP, kHP - kDragonAttack) << "line " << line;
        // Both are removed before the next line is tried, so that each breath meets just its own
        // target.
        target.Owner().Destroy();
        dragon.Owner().Destroy();
        Step();
    }
}

TEST_F(AreaAttackerTest, TheBreathEffectPlaysEvenWithoutAVictimAndHidesAgain) {
    Dragon& dragon = Make<Dragon>(false, UnitType::Dragon, {});
    Knight& target = Unit(true, {0, 0, 2}, UnitState::Dead);
    // Straight ahead and within reach, so it stays unhurt only because the target is dead.
    Knight& ahead = Unit(true, {0, 0, 2.5f});
    engine::Object* effect = dragon.GetTransform().Find("Effect");
    ASSERT_FALSE(effect->ActiveSelf());
    dragon.CurTarget = &target;
    dragon.OnAnimAttack();
    EXPECT_FALSE(Struck(ahead));
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_TRUE(effect->GetComponent<engine::ParticleEffect>()->IsPlaying());
    EXPECT_EQ(Animation(dragon), 0);
    // The fixture's DeactivateAfter has a Delay of 1: after 0.9 s the effect is still on, and
    // after 1.1 s in all it is off.
    StepSeconds(0.9);
    EXPECT_TRUE(effect->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(effect->ActiveSelf());

    // The effect has hidden itself by now, so finding it active again shows that a blow with no
    // target at all restarts it.
    dragon.CurTarget = nullptr;
    dragon.OnAnimAttack();
    EXPECT_TRUE(effect->ActiveSelf());
}

// The two stand on opposite sides, and their numbers differ from each other and from the knight's
// 10 and 100, so a value read from another type's key would show.
TEST_F(AreaAttackerTest, AreaStatsComeFromTheirOwnKeys) {
    Giant& giant = Make<Giant>(false, UnitType::Giant, {});
    Dragon& dragon = Make<Dragon>(true, UnitType::Dragon, {});
    EXPECT_EQ(giant.Attack, kGiantAttack);
    EXPECT_EQ(giant.HP, 600);
    EXPECT_EQ(dragon.Attack, kDragonAttack);
    EXPECT_EQ(dragon.HP, 300);
}

}  // namespace
