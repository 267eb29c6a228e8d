// Knights and hoplites: the state machine every fighter shares (search, chase, reach, timed blows
// that land at the animation event, a single death) and the hoplite's early win.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "battle_fixture.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "engine/routine/calls_by_name.h"
#include "game/battle/hop_lite.h"
#include "game/battle/knight.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/effect_pool.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_manager.h"

namespace {

using engine::Vec3;
using inkhold::BaseUnit;
using inkhold::GameController;
using inkhold::HopLite;
using inkhold::Knight;
using inkhold::LevelState;
using inkhold::UnitManager;
using inkhold::UnitState;
using inkhold::UnitType;

// Checks melee fighters in two ways: most tests set CurState by hand and call one state operation
// at a time, while the battle test lets world frames drive the same operations once the level
// runs. Units come from the battle fixture, which registers them by side, and a search reads the
// opposing side's registry. Results are read back from the unit's state, target, HP and animation
// value, and from the agent, effects, haptic pulses and level state it touches. Direct calls take
// their time step from the last frame, so timer tests must set the frame time before they tick.
class MeleeUnitTest : public testing_support::BattleTest {
protected:
    Knight& MakeKnight(bool enemy, Vec3 at) { return Make<Knight>(enemy, UnitType::Knight, at); }
    // Sets the frame time that directly called state operations read.
    void FrameTimeOf(double seconds) { Step(1, seconds); }
};

TEST_F(MeleeUnitTest, CreationTakesThePlayersUnitLevelAndAddsAnAgentAtSpeed) {
    Knight& player = MakeKnight(false, {});
    Knight& enemy = MakeKnight(true, {5, 0, 0});
    for (Knight* knight : {&player, &enemy}) {
        EXPECT_EQ(knight->Attack, kAttack);
        EXPECT_EQ(knight->HP, kHP);
        auto* agent = knight->Owner().GetComponent<engine::NavAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->speed, 3.0f);
    }
    // The flag has to be set before the next knight is made, because attack and HP are taken at
    // creation.
    GameController::Instance().IsTestMaxLevel = true;
    Knight& trial = MakeKnight(false, {});
    EXPECT_EQ(trial.Attack, 13);
    EXPECT_EQ(trial.HP, 125);
}

// The level state is looked at on each call: the same operation that left the unit waiting moves
// it on once the level runs.
TEST_F(MeleeUnitTest, WaitsUntilTheLevelRuns) {
    Knight& knight = MakeKnight(false, {});
    knight.Waiting();
    EXPECT_EQ(knight.CurState, UnitState::Waiting);
    SetRunning();
    knight.Waiting();
    EXPECT_EQ(knight.CurState, UnitState::FindingTarget);
}

// Which of two enemies the search picks; `near` is at distance 2, `far` at 3 unless tied.
struct SearchCase {
    const char* name;
    bool tie;             // both at distance 2
    bool farFirst;        // `far` registered before `near`
    UnitState nearState;  // state of the nearer one
    bool nearDestroyed;   // its object destroyed while still registered
    // False means that `far` is the expected pick; a case without any candidate has its own test.
    bool expectNear;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SearchCase. Failure messages then show the case name instead of raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

// The shared fixture has no parameter of its own, so WithParamInterface adds GetParam beside it.
class TargetSearchTest : public MeleeUnitTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(TargetSearchTest, PicksTheNearestLiveCandidateFirstInRegistryOrder) {
    const SearchCase& c = GetParam();
    Knight& knight = MakeKnight(false, {});
    // In a tie the two stand on opposite sides of the knight at the origin, (-2,0,0) and (2,0,0),
    // so both are at distance 2 exactly.
    Vec3 farAt = c.tie ? Vec3(-2, 0, 0) : Vec3(0, 0, 3);
    // Creation order is registration order, which is why `far` is made either here or after
    // `near`.
    Knight* far = c.farFirst ? &MakeKnight(true, farAt) : nullptr;
    Knight& near = MakeKnight(true, {2, 0, 0});
    if (far == nullptr) {
        far = &MakeKnight(true, farAt);
    }
    // Written before the object may be destroyed, since `near` must not be used through its
    // reference afterwards; the later comparison takes no more than its address in cases that
    // expect it.
    near.CurState = c.nearState;
    if (c.nearDestroyed) {
        near.Owner().Destroy();
        Step();
    }
    // Repeating the search shows that the pick is stable. Each success moves the unit on to
    // Moving, so the state is put back every time.
    for (int tick = 0; tick < 3; ++tick) {
        knight.CurState = UnitState::FindingTarget;
        knight.FindingTarget();
        EXPECT_EQ(knight.CurState, UnitState::Moving);
        EXPECT_EQ(Animation(knight), 1);
        EXPECT_EQ(knight.CurTarget.get(), c.expectNear ? static_cast<BaseUnit*>(&near) : far);
    }
}

// NearestWins registers the farther unit first, so order alone would give the wrong answer. The
// two tie cases differ in registration order and expect opposite picks: an equal distance must not
// displace the earlier candidate. For None and for a destroyed object the knight must pass over
// the unit at 2, although it was registered first, and take the one at 3.
INSTANTIATE_TEST_SUITE_P(
    Melee, TargetSearchTest,
    testing::Values(SearchCase{"NearestWins", false, true, UnitState::Waiting, false, true},
                    SearchCase{"TieGoesToTheFirstRegistered", true, false, UnitState::Waiting,
                               false, true},
                    SearchCase{"TieGoesToTheFirstRegisteredEitherWay", true, true,
                               UnitState::Waiting, false, false},
                    SearchCase{"StateNoneIsSkipped", false, false, UnitState::None, false, false},
                    SearchCase{"DeadIsStillACandidate", false, false, UnitState::Dead, false, true},
                    SearchCase{"UnderControllIsACandidate", false, false, UnitState::UnderControll,
                               false, true},
                    SearchCase{"GoneIsSkipped", false, false, UnitState::Waiting, true, false}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// A fruitless search leaves the state as it was, so the next tick simply searches again.
TEST_F(MeleeUnitTest, NoCandidateKeepsSearching) {
    Knight& knight = MakeKnight(false, {});
    MakeKnight(false, {1, 0, 0});  // its own side is never a candidate
    knight.CurState = UnitState::FindingTarget;
    knight.FindingTarget();
    EXPECT_EQ(knight.CurState, UnitState::FindingTarget);
    EXPECT_FALSE(knight.CurTarget);
}

// The enemy's own comrade stands at 1 and the player's knight at 4, so a search by distance over
// both sides would pick the wrong one.
TEST_F(MeleeUnitTest, EnemiesSearchThePlayersSide) {
    Knight& enemy = MakeKnight(true, {});
    Knight& player = MakeKnight(false, {4, 0, 0});
    MakeKnight(true, {1, 0, 0});
    enemy.CurState = UnitState::FindingTarget;
    enemy.FindingTarget();
    EXPECT_EQ(enemy.CurTarget.get(), &player);
}

// Moving does not hold on to the target found earlier; it compares distances again on each call
// and refreshes the agent's destination.
TEST_F(MeleeUnitTest, MovingChasesWhoeverIsNearestNowAndDropsADeadTarget) {
    Knight& knight = MakeKnight(false, {});
    Knight& first = MakeKnight(true, {0, 0, 10});
    knight.CurState = UnitState::FindingTarget;
    knight.FindingTarget();
    ASSERT_EQ(knight.CurTarget.get(), &first);
    auto* agent = knight.Owner().GetComponent<engine::NavAgent>();

    knight.Moving();
    EXPECT_EQ(knight.CurState, UnitState::Moving);
    EXPECT_EQ(agent->Destination(), Vec3(0, 0, 10));
    first.GetTransform().SetPosition({0, 0, 8});
    knight.Moving();
    EXPECT_EQ(agent->Destination(), Vec3(0, 0, 8));  // follows a moving target

    // At distance 6 the newcomer beats `first`, now at 8, so one call changes both target and
    // destination without passing through FindingTarget.
    Knight& second = MakeKnight(true, {6, 0, 0});
    knight.Moving();
    EXPECT_EQ(knight.CurTarget.get(), &second);
    EXPECT_EQ(agent->Destination(), Vec3(6, 0, 0));

    // The dead unit is still the nearest, and the search accepts dead units. Moving is what
    // rejects it here, returning to FindingTarget even though a live enemy stands at 8.
    second.CurState = UnitState::Dead;
    knight.Moving();
    EXPECT_EQ(knight.CurState, UnitState::FindingTarget);
}

TEST_F(MeleeUnitTest, ReachingTheTargetStopsTheAgentAndStartsAttacking) {
    Knight& knight = MakeKnight(false, {});
    MakeKnight(true, {2, 0, 0});  // 2 - (0.5 + 0.5) = 1 = AttackDistance
    knight.CurState = UnitState::FindingTarget;
    knight.FindingTarget();
    auto* agent = knight.Owner().GetComponent<engine::NavAgent>();
    // Gives the agent a speed to lose; without it the zero velocity checked below would prove
    // nothing.
    agent->SetVelocity({3, 0, 0});
    knight.Moving();
    EXPECT_EQ(knight.CurState, UnitState::Attacking);
    // The origin is where the knight itself stands, so no path towards the target remains.
    EXPECT_EQ(agent->Destination(), Vec3(0, 0, 0));
    EXPECT_EQ(agent->Velocity(), Vec3(0, 0, 0));
}

// One reach calculation: the distance between centres, less 0.5 times each unit's local z scale,
// is compared with attackDistance, and equality counts as within.
struct ReachCase {
    const char* name;
    float distance;
    Vec3 ownScale;
    Vec3 targetScale;
    float attackDistance;
    bool within;
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class ReachTest : public MeleeUnitTest, public testing::WithParamInterface<ReachCase> {};

// The scales change after creation, so reach has to use the scale at the time of the call and not
// a radius stored earlier.
TEST_P(ReachTest, SubtractsBothRadiiScaledByTheirLocalZ) {
    const ReachCase& c = GetParam();
    Knight& knight = MakeKnight(false, {});
    Knight& target = MakeKnight(true, {c.distance, 0, 0});
    knight.GetTransform().SetLocalScale(c.ownScale);
    target.GetTransform().SetLocalScale(c.targetScale);
    knight.AttackDistance = c.attackDistance;
    EXPECT_EQ(knight.IsWithinReach(target), c.within);
}

// With the target's z scale at 2 the gap is 3 - (0.5 + 1) = 1.5, which passes at 1.5 and fails at
// 1.4. With the own z scale at 3 it is 3 - (1.5 + 0.5) = 1. Scaling x and y by 4 leaves the gap at
// 2, beyond 1.9; counting x would give 3 - 4 = -1 and wrongly pass. Overlapping units also give
// -1, which is within a reach of 0.
INSTANTIATE_TEST_SUITE_P(
    Melee, ReachTest,
    testing::Values(ReachCase{"ExactlyAtTheEdge", 3, {1, 1, 1}, {1, 1, 1}, 2, true},
                    ReachCase{"JustBeyond", 3.01f, {1, 1, 1}, {1, 1, 1}, 2, false},
                    ReachCase{"TargetScaledAlongZ", 3, {1, 1, 1}, {1, 1, 2}, 1.5f, true},
                    ReachCase{"TargetScaledAlongZTooShort", 3, {1, 1, 1}, {1, 1, 2}, 1.4f, false},
                    ReachCase{"OwnScaleAlongZ", 3, {1, 1, 3}, {1, 1, 1}, 1, true},
                    ReachCase{"ScaleAcrossDoesNotCount", 3, {4, 4, 1}, {4, 4, 1}, 1.9f, false},
                    ReachCase{"Overlapping", 0, {1, 1, 1}, {1, 1, 1}, 0, true}),
    [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

// Ticks here are direct calls of Attackking worth 0.125 s each. That fraction is exact in binary,
// so four of them make the period of 0.5 s without rounding and the tick counts can be compared
// exactly.
class AttackTimerTest : public MeleeUnitTest {
protected:
    // A knight attacking an enemy in reach, with the frame time at 0.125 s; T = 0.5 s.
    void SetUp() override {
        // The base set-up has to come first, because making units and stepping frames rely on it.
        MeleeUnitTest::SetUp();
        knight = &MakeKnight(false, {});
        target = &MakeKnight(true, {2, 0, 0});
        knight->AttackSpeed = 2;
        FrameTimeOf(0.125);  // while both still wait, so no tick of theirs runs
        // The states are walked by hand. The target at 2 leaves a gap of 1, already in reach, so a
        // single Moving call is enough to start attacking.
        knight->CurState = UnitState::FindingTarget;
        knight->FindingTarget();
        knight->Moving();
        ASSERT_EQ(knight->CurState, UnitState::Attacking);
    }
    // Attacking ticks until the first blow starts (animation value attack); -1 if none in 40.
    int TicksUntilBlow() {
        // Forty ticks are 5 s, ten periods, so -1 means more than a late blow. OnAnimAttack puts
        // the animation value back to 0, so land a started blow before counting the next one.
        for (int tick = 1; tick <= 40; ++tick) {
            knight->Attackking();
            if (Animation(*knight) == 2) {
                return tick;
            }
        }
        return -1;
    }
    Knight* knight = nullptr;
    Knight* target = nullptr;
};

// The counts 5 and then 4 fit a timer tested before the frame's time is added: the fifth tick is
// the first to see 0.5 s. The firing tick then adds its own 0.125 s to the restarted timer, which
// leaves four ticks to the next blow.
TEST_F(AttackTimerTest, TheFirstBlowComesAfterOnePeriodAndLandsAtTheAnimationEvent) {
    EXPECT_EQ(TicksUntilBlow(), 5);  // 4 ticks fill 0.5 s, the 5th strikes
    EXPECT_EQ(target->HP, kHP);      // the blow lands later, at the event
    EXPECT_EQ(engine::CallByName(knight->Owner(), "OnAnimAttack", {}), 1);
    EXPECT_EQ(target->HP, kHP - kAttack);
    EXPECT_EQ(Animation(*knight), 0);
    EXPECT_EQ(TicksUntilBlow(), 4);  // later blows every T
}

// Leaving for a lost target does not spend the filled timer. The unit therefore strikes its next
// target on the first attacking tick instead of waiting a whole period again.
TEST_F(AttackTimerTest, ALostTargetIsNoticedOnlyWhenTheTimerFiresAndTheTimerIsKept) {
    ASSERT_EQ(TicksUntilBlow(), 5);
    knight->OnAnimAttack();
    target->CurState = UnitState::Dead;
    for (int tick = 0; tick < 3; ++tick) {
        knight->Attackking();
        EXPECT_EQ(knight->CurState, UnitState::Attacking);
    }
    knight->Attackking();  // the timer fires: the target is Dead
    EXPECT_EQ(knight->CurState, UnitState::FindingTarget);

    // A new target in reach is struck at the first attacking tick.
    Knight& next = MakeKnight(true, {0, 0, 1.5f});  // nearer than the corpse
    // The dead unit at 2 is still a candidate, so the new one has to stand closer to be chosen. At
    // 1.5 the gap is 0.5, and the one Moving call below goes straight to Attacking.
    knight->FindingTarget();
    ASSERT_EQ(knight->CurTarget.get(), &next);
    knight->Moving();
    knight->Attackking();
    EXPECT_EQ(Animation(*knight), 2);
}

// Reach is tested when the timer fires, not in between. Three ticks pass while the target is away,
// and it is back for ticks four and five, so the count that starts after its return is 2.
TEST_F(AttackTimerTest, ATargetBackInReachWhenTheTimerFiresIsStruck) {
    target->GetTransform().SetPosition({6, 0, 0});
    for (int tick = 0; tick < 3; ++tick) {
        knight->Attackking();  // keeps attacking between firings
    }
    target->GetTransform().SetPosition({2, 0, 0});
    EXPECT_EQ(TicksUntilBlow(), 2);
}

// The gap is 6 - 1 = 5 when the fifth tick fires the timer. The remaining calls are made although
// the state has changed, and they start no blow either.
TEST_F(AttackTimerTest, ATargetOutOfReachWhenTheTimerFiresSendsTheUnitSearching) {
    target->GetTransform().SetPosition({6, 0, 0});
    EXPECT_EQ(TicksUntilBlow(), -1);
    EXPECT_EQ(knight->CurState, UnitState::FindingTarget);
}

// The check for a lost target happens when the timer fires. With speed 0 it does not fire, so even
// a Dead target leaves the knight in Attacking.
TEST_F(AttackTimerTest, AttackSpeedZeroNeverStrikesNorLeaves) {
    knight->AttackSpeed = 0;
    target->CurState = UnitState::Dead;
    EXPECT_EQ(TicksUntilBlow(), -1);
    EXPECT_EQ(knight->CurState, UnitState::Attacking);
}

TEST_F(AttackTimerTest, TurnsTowardsTheTargetFasterTheFartherItIs) {
    // F = (0,0,1), D = (2,0,0): F + ((2,0,0) - F) * 0.125, normalised.
    knight->Attackking();
    // The direction to the target is deliberately left at full length: at distance 2 the x part is
    // 0.25, at distance 6 it would be 0.75 against the same 0.875 in z. Normalising it first would
    // make the turn independent of distance.
    Vec3 expected = engine::Normalize({0.25f, 0, 0.875f});
    Vec3 forward = knight->GetTransform().Forward();
    EXPECT_NEAR(forward.x, expected.x, 1e-5);
    EXPECT_NEAR(forward.z, expected.z, 1e-5);
}

// The animation event does not look at the target's state, unlike the timer, which refuses to
// start a blow on a dead target.
TEST_F(AttackTimerTest, ABlowOnATargetThatDiedMeanwhileStillLands) {
    knight->CurTarget = target;
    target->CurState = UnitState::Dead;
    knight->OnAnimAttack();
    EXPECT_EQ(target->HP, kHP - kAttack);
}

TEST_F(MeleeUnitTest, InABattleTheBlowLandsAtTheAttackAnimationsEvent) {
    Knight& knight = MakeKnight(false, {});
    Knight& target = MakeKnight(true, {2, 0, 0});
    // Both units are in reach of each other; speed 0 keeps the target from striking back, so the
    // knight is not hurt while its frames are counted.
    target.AttackSpeed = 0;
    SetRunning();
    // Waiting, FindingTarget, Moving, then Attacking from the fourth frame on.
    const double frame = 0.0625;
    // A frame of 0.0625 s is 1/16 and exact in binary, so sixteen frames make exactly 1 s. A step
    // such as 0.1 could shift the blow by a frame through rounding.
    Step(4, frame);
    ASSERT_EQ(knight.CurState, UnitState::Attacking);
    // The fourth frame was already the first attacking tick, so these sixteen are ticks 2 to 17.
    Step(16, frame);  // the 17th attacking tick finds T = 1 s filled and starts the blow
    EXPECT_EQ(Animation(knight), 2);
    EXPECT_EQ(target.HP, kHP);
    // The clip's time includes the frame that started the blow: 7 * 0.0625 = 0.4375 s, just short
    // of the event.
    Step(6, frame);  // the clip is at 0.4375 s
    EXPECT_EQ(target.HP, kHP);
    Step(1, frame);  // 0.5 s: past the event at 0.45 s
    EXPECT_EQ(target.HP, kHP - kAttack);
    EXPECT_EQ(Animation(knight), 0);
}

TEST_F(MeleeUnitTest, AUnitDiesOnceEvenWhenStruckAgain) {
    Knight& knight = MakeKnight(false, {});
    knight.OnDamage(kHP);  // exactly to 0
    EXPECT_EQ(knight.CurState, UnitState::Dead);
    EXPECT_EQ(Animation(knight), 3);
    EXPECT_THAT(Pulses(), testing::ElementsAre(engine::HapticKind::MediumImpact));
    EXPECT_FALSE(knight.Owner().GetComponent<engine::Collider>()->IsEnabled());
    // Damage is still subtracted after death, taking HP from 0 to -kAttack, but the steps of dying
    // are not repeated, so the pulse count stays at 1.
    knight.OnDamage(kAttack);
    EXPECT_EQ(knight.HP, -kAttack);
    EXPECT_EQ(Pulses().size(), 1u);
    StepSeconds(1.1);
    EXPECT_TRUE(UnitManager::Instance().PlayerUnits.empty());
    // Both hits showed a hit effect, the death one death effect; all are back in their queues.
    StepSeconds(1.0);
    // The second hit came before any time had passed, while the first effect was still showing, so
    // it needed an effect of its own and two come back.
    EXPECT_EQ(inkhold::EffectPool::Instance().HitQueueSize(), 2u);
    EXPECT_EQ(inkhold::EffectPool::Instance().DieQueueSize(), 1u);
}

TEST_F(MeleeUnitTest, HitAndDeathEffectsShowAtTheHitPointAndTheUnit) {
    Knight& knight = MakeKnight(false, {3, 0, 4});
    knight.OnDamage(kAttack);
    engine::Object* hit = engine::World::Get().Find("hit(Clone)");
    ASSERT_NE(hit, nullptr);
    // The hit effect sits one unit above the knight's position, while the death effect below uses
    // the position itself.
    EXPECT_EQ(hit->GetTransform().Position(), Vec3(3, 1, 4));
    EXPECT_TRUE(hit->GetComponent<engine::ParticleEffect>()->IsPlaying());
    // The knight has already lost kAttack, so this takes HP below 0; death does not depend on
    // reaching 0 exactly.
    knight.OnDamage(kHP);
    engine::Object* die = engine::World::Get().Find("die(Clone)");
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->GetTransform().Position(), Vec3(3, 0, 4));
    EXPECT_TRUE(die->GetComponent<engine::ParticleEffect>()->IsPlaying());
}

// The enemy side is empty throughout. The knight searches first to show that its fruitless search
// leaves the level running and that the win comes from the hoplite's.
TEST_F(MeleeUnitTest, APlayersHoplitesFruitlessSearchDeclaresTheWinAtOnce) {
    HopLite& hoplite = Make<HopLite>(false, UnitType::HopLite, {});
    Knight& knight = MakeKnight(false, {1, 0, 0});
    SetRunning();
    knight.CurState = UnitState::FindingTarget;
    knight.FindingTarget();
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Running);
    hoplite.CurState = UnitState::FindingTarget;
    hoplite.FindingTarget();
    EXPECT_EQ(hoplite.CurState, UnitState::FindingTarget);
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Win);
    EXPECT_TRUE(inkhold::UIManager::Instance().IsUIOpened("WinUI"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "win"), 0);
    hoplite.FindingTarget();  // already won: no second test
    // This line is the trace of opening WinUI a second time, so a count of 0 shows that the
    // repeated search did not try.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "this ui is already opend! WinUI"), 0);
}

// The player's side is empty, so the search finds nobody, but the hoplite itself still counts
// among the enemies and the player has not won.
TEST_F(MeleeUnitTest, AnEnemyHoplitesWinTestFailsWhileItIsRegistered) {
    HopLite& hoplite = Make<HopLite>(true, UnitType::HopLite, {});
    SetRunning();
    hoplite.CurState = UnitState::FindingTarget;
    hoplite.FindingTarget();
    EXPECT_EQ(GameController::Instance().CurLevelState(), LevelState::Running);
}

// The knight's values are set to 1, so a hoplite that read the wrong keys would show 1 instead of
// 12 and 160.
TEST_F(MeleeUnitTest, HopliteStatsComeFromItsOwnKeys) {
    WriteAsset("Resources/Configs/UnitData.json", R"([{"Level": 1, "HopLiteAttack": 12,
        "HopLiteHP": 160, "KnightAttack": 1, "KnightHP": 1, "HopLitePrefab": "HopLite"}])");
    // The new table has to be loaded before the hoplite is made, since its stats are fixed at
    // creation.
    inkhold::Config::Instance().LoadAll();
    HopLite& hoplite = Make<HopLite>(false, UnitType::HopLite, {});
    EXPECT_EQ(hoplite.Attack, 12);
    EXPECT_EQ(hoplite.HP, 160);
}

}  // namespace
