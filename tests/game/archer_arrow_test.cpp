// Archers and their arrows: the launch, the pool, the fixed line with its height profile, the
// five ways back to the pool and what an arrow strikes on its way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "battle_fixture.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/trail_effect.h"
#include "engine/time/clock.h"
#include "game/battle/archer.h"
#include "game/battle/arrow.h"
#include "game/battle/knight.h"
#include "game/battle/unit_manager.h"
#include "game/core/effect_pool.h"

namespace {

using engine::Vec3;
using inkhold::Archer;
using inkhold::Arrow;
using inkhold::Knight;
using inkhold::UnitState;
using inkhold::UnitType;

class ArcherArrowTest : public testing_support::BattleTest {
protected:
    static constexpr double kFrame = 0.05;  // the scratch arrow flies 10/s: 0.5 a frame

    // An archer at `at` facing +x whose arrows start at its own position, and a target of the
    // other side 8 along x that arrows pass through (its collider off) unless told otherwise.
    void SetUpShot(Vec3 at = {0, 1, 0}, bool archerIsEnemy = false) {
        archer = &Make<Archer>(archerIsEnemy, UnitType::Archer, at);
        archer->GetTransform().SetForward({1, 0, 0});
        archer->GetTransform().Find("ArrowStart")->GetTransform().SetLocalPosition({});
        target = &Make<Knight>(!archerIsEnemy, UnitType::Knight, at + Vec3(8, 0, 0));
        target->Owner().GetComponent<engine::Collider>()->SetEnabled(false);
    }
    // The archer's animation event at `target`; returns the arrow it launched.
    Arrow& Shoot() {
        std::vector<Arrow*> flying = ActiveArrows();
        archer->CurTarget = target;
        archer->OnAnimAttack();
        for (Arrow* arrow : ActiveArrows()) {
            if (std::find(flying.begin(), flying.end(), arrow) == flying.end()) {
                return *arrow;
            }
        }
        // Fatal: there is no arrow to hand back (gtest reports the exception as the failure).
        throw std::logic_error("no arrow was launched");
    }
    static std::vector<Arrow*> ActiveArrows() {
        std::vector<Arrow*> out;
        for (engine::Object* root : engine::World::Get().Roots()) {
            if (auto* arrow = root->GetComponent<Arrow>(); arrow != nullptr && root->ActiveSelf()) {
                out.push_back(arrow);
            }
        }
        return out;
    }
    static bool InPool(const Arrow& arrow) {
        for (const auto& pooled : Arrow::ArrowPool) {
            if (pooled.get() == &arrow) {
                return !arrow.Owner().ActiveSelf();
            }
        }
        return false;
    }
    Knight& Bystander(bool enemy, Vec3 at) { return Make<Knight>(enemy, UnitType::Knight, at); }
    static float MaxHeight(float upSpeed) {
        return upSpeed * upSpeed / (2 * std::fabs(engine::Physics::Gravity().y));
    }

    Archer* archer = nullptr;
    Knight* target = nullptr;
};

TEST_F(ArcherArrowTest, TheAnimationEventLaunchesAnArrowFromArrowStart) {
    for (bool enemy : {false, true}) {
        SetUpShot({0, 1, 10.0f * enemy}, enemy);
        archer->GetTransform().Find("ArrowStart")->GetTransform().SetLocalPosition({0, 0.5f, 1});
        Arrow& arrow = Shoot();
        EXPECT_EQ(arrow.Damage, kAttack);
        EXPECT_EQ(arrow.From.get(), archer);
        EXPECT_EQ(arrow.Owner().Layer(),
                  engine::Layers::NameToLayer(enemy ? "EnemyArrow" : "PlayerArrow"));
        EXPECT_EQ(arrow.Trail().Owner().Layer(), 0);  // only the arrow's own object
        Vec3 start = archer->GetTransform().Find("ArrowStart")->GetTransform().Position();
        EXPECT_NEAR(engine::Distance(arrow.GetTransform().Position(), start), 0, 1e-5);
        EXPECT_NEAR(engine::Distance(arrow.GetTransform().Forward(), {1, 0, 0}), 0, 1e-5);
        EXPECT_EQ(arrow.Trail().material().color(),
                  enemy ? Archer::kEnemyTrail : Archer::kPlayerTrail);
        EXPECT_EQ(Animation(*archer), 0);
    }
}

TEST_F(ArcherArrowTest, AGoneTargetAtTheEventShootsNothingButADeadOneIsShotAt) {
    SetUpShot();
    target->CurState = UnitState::Dead;
    Shoot();
    EXPECT_EQ(ActiveArrows().size(), 1u);

    archer->CurTarget = &Bystander(true, {0, 1, 5});
    archer->CurTarget->Owner().Destroy();
    Step();
    const size_t pooled = Arrow::ArrowPool.size();
    const size_t flying = ActiveArrows().size();
    archer->OnAnimAttack();
    EXPECT_EQ(Animation(*archer), 0);
    EXPECT_EQ(Arrow::ArrowPool.size(), pooled);
    EXPECT_EQ(ActiveArrows().size(), flying);
}

TEST_F(ArcherArrowTest, ThePoolHandsBackArrowsInTheOrderTheyCameBack) {
    Arrow* a = Arrow::GetArrow();
    Arrow* b = Arrow::GetArrow();
    ASSERT_NE(a, b);
    Arrow::ReturnArrow(*b);
    Arrow::ReturnArrow(*a);
    Arrow::ReturnArrow(*a);  // already idle: in the pool once
    EXPECT_EQ(Arrow::ArrowPool.size(), 2u);
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_EQ(Arrow::GetArrow(), b);
    EXPECT_TRUE(b->Owner().ActiveSelf());
    EXPECT_EQ(Arrow::GetArrow(), a);
    Arrow* c = Arrow::GetArrow();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);

    Arrow::ReturnArrow(*c);
    Arrow::ClearArrowPool();
    EXPECT_TRUE(Arrow::ArrowPool.empty());
    Arrow* d = Arrow::GetArrow();
    EXPECT_NE(d, c);
    Step();
    EXPECT_NE(engine::World::Get().Roots().end(),
              std::find(engine::World::Get().Roots().begin(), engine::World::Get().Roots().end(),
                        &c->Owner()));  // not destroyed, only forgotten
}

// A battle of hundreds of archers must not make an arrow at each new peak of arrows in flight:
// past a few dozen, running dry makes half as many spares. Spares change nothing else: arrows
// that came back still go out first, and a spare joins the physics and the scene's order of
// arrows only when it is handed out, where a new copy would.
TEST_F(ArcherArrowTest, ALargePoolThatRunsDryMakesSparesThatStandInForNewCopies) {
    std::vector<Arrow*> out;
    for (int i = 0; i < 32; ++i) {
        out.push_back(Arrow::GetArrow());
    }
    EXPECT_EQ(Arrow::IdleCount(), 0u);  // small pools grow one by one
    out.push_back(Arrow::GetArrow());
    EXPECT_EQ(Arrow::IdleCount(), 16u);
    Step();
    const size_t objects = engine::World::Get().ObjectCount();

    Arrow::ReturnArrow(*out[5]);
    EXPECT_EQ(Arrow::GetArrow(), out[5]);
    for (int i = 0; i < 16; ++i) {
        const std::vector<engine::Collider*> listed = engine::PhysicsWorld::Get().Colliders();
        Arrow* spare = Arrow::GetArrow();
        EXPECT_TRUE(spare->Owner().ActiveSelf());
        auto* collider = spare->Owner().GetComponent<engine::Collider>();
        EXPECT_EQ(std::count(listed.begin(), listed.end(), collider), 0) << "listed while idle";
        EXPECT_EQ(engine::PhysicsWorld::Get().Colliders().back(), collider);
        out.push_back(spare);
    }
    EXPECT_EQ(engine::World::Get().ObjectCount(), objects);  // no object made while spares lasted
    EXPECT_EQ(Arrow::IdleCount(), 0u);
    out.push_back(Arrow::GetArrow());
    EXPECT_GT(engine::World::Get().ObjectCount(), objects);
    EXPECT_EQ(Arrow::IdleCount(), 25u);  // half of the 50 made by now

    // Each where it would stand had it been made when it was handed out; the new spares last.
    std::vector<Arrow*> inSceneOrder;
    for (engine::Object* root : engine::World::Get().Roots()) {
        if (auto* arrow = root->GetComponent<Arrow>()) {
            inSceneOrder.push_back(arrow);
        }
    }
    ASSERT_EQ(inSceneOrder.size(), out.size() + 25);
    EXPECT_EQ(std::vector<Arrow*>(inSceneOrder.begin(), inSceneOrder.begin() + 50), out);

    Arrow::ClearArrowPool();
    EXPECT_EQ(Arrow::IdleCount(), 0u);
}

struct HeightCase {
    const char* name;
    float archerHeight;
};
void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrowHeightTest : public ArcherArrowTest, public testing::WithParamInterface<HeightCase> {};

TEST_P(ArrowHeightTest, TheHeightRisesByOneHalfWayAndIsAbsolute) {
    SetUpShot({0, GetParam().archerHeight, 0});
    Arrow& arrow = Shoot();
    const float base = MaxHeight(3);
    // frame -> share of the target's distance: 1/16, 1/2, 1, 5/4
    const std::pair<int, float> checks[] = {{1, 0.0625f}, {8, 0.5f}, {16, 1.0f}, {20, 1.25f}};
    int frame = 0;
    for (auto [at, share] : checks) {
        Step(at - frame, kFrame);
        frame = at;
        Vec3 p = arrow.GetTransform().Position();
        EXPECT_NEAR(p.x, 8 * share, 1e-4) << "frame " << at;
        EXPECT_NEAR(p.z, 0, 1e-5);
        EXPECT_NEAR(p.y, base + 2 * (0.5f - std::fabs(share - 0.5f)), 1e-4) << "frame " << at;
    }
    EXPECT_TRUE(arrow.Owner().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Archers, ArrowHeightTest,
                         testing::Values(HeightCase{"OnTheGround", 0},
                                         HeightCase{"OnHigherGround", 3}),
                         [](const testing::TestParamInfo<HeightCase>& info) {
                             return info.param.name;
                         });

TEST_F(ArcherArrowTest, TheLineIsFixedAtLaunchAndOnlyTheHeightFollowsTheTarget) {
    SetUpShot();
    Arrow& arrow = Shoot();
    Step(2, kFrame);
    target->GetTransform().SetPosition({4, 1, 0});  // the target walks towards the archer
    Step(1, kFrame);
    Vec3 p = arrow.GetTransform().Position();
    EXPECT_NEAR(p.z, 0, 1e-5);
    EXPECT_NEAR(p.x, 1.5, 1e-4);
    EXPECT_NEAR(p.y, MaxHeight(3) + 2 * (1.5f / 4), 1e-4);
}

TEST_F(ArcherArrowTest, AMissedArrowGoesBackFiveSecondsOfRealTimeAfterLaunch) {
    SetUpShot();
    Arrow& arrow = Shoot();
    engine::Time::SetTimeScale(0);  // the game stands: the arrow does not move
    Step(19, 0.25);
    EXPECT_TRUE(arrow.Owner().ActiveSelf());
    EXPECT_NEAR(arrow.GetTransform().Position().x, 0, 1e-6);
    Step(1, 0.25);
    EXPECT_TRUE(InPool(arrow));
}

TEST_F(ArcherArrowTest, AnArrowWhoseTargetDiedVanishesOncePastItsLastKnownPosition) {
    SetUpShot();
    Arrow& arrow = Shoot();
    Step(4, kFrame);
    target->CurState = UnitState::Dead;
    target->GetTransform().SetPosition({20, 1, 0});  // no longer followed
    Step(11, kFrame);                                // x = 7.5: still short of 8
    EXPECT_TRUE(arrow.Owner().ActiveSelf());
    Step(2, kFrame);  // x = 8.5: past it
    EXPECT_TRUE(InPool(arrow));
}

TEST_F(ArcherArrowTest, AnArrowOffTheLineToADeadTargetsPlaceVanishes) {
    SetUpShot();
    Arrow& arrow = Shoot();
    Step(2, kFrame);
    target->CurState = UnitState::Dead;
    arrow.GetTransform().SetPosition({6, 1, 5});  // more than 60 degrees off, seen from the arrow
    Step(1, kFrame);
    EXPECT_TRUE(InPool(arrow));
}

TEST_F(ArcherArrowTest, AShortShotAtADeadTargetVanishesAtTheNextUpdate) {
    SetUpShot();
    target->GetTransform().SetPosition({0.9f, 1, 0});
    Arrow& arrow = Shoot();
    arrow.Speed = 1;
    Step(1, 0.0625);  // the last known position is taken
    target->CurState = UnitState::Dead;
    Step(1, 0.0625);  // still short of the target, but the archer stood within 1 of it
    EXPECT_TRUE(InPool(arrow));
}

TEST_F(ArcherArrowTest, TheArrowsOfADeadOrGoneArcherVanish) {
    SetUpShot();
    Arrow& first = Shoot();
    Arrow& second = Shoot();
    Step(1, kFrame);
    archer->OnDead();
    Step(1, kFrame);
    EXPECT_TRUE(InPool(first));
    EXPECT_TRUE(InPool(second));

    SetUpShot({0, 1, 10});
    Arrow& third = Shoot();
    inkhold::UnitManager::Instance().ClearUnits();
    Step(2, kFrame);
    EXPECT_TRUE(InPool(third));
}

TEST_F(ArcherArrowTest, AnArrowStrikesTheFirstOpposingUnitOnItsWay) {
    SetUpShot();
    Knight& bystander = Bystander(true, {4, 1, 0});
    Arrow& arrow = Shoot();
    StepSeconds(1.0, kFrame);
    EXPECT_EQ(bystander.HP, kHP - kAttack);
    EXPECT_EQ(target->HP, kHP);
    EXPECT_TRUE(InPool(arrow));
    // Its own hit effect where the arrow was, and the struck unit's at its HitPoint.
    int hits = 0;
    for (engine::Object* root : engine::World::Get().Roots()) {
        if (root->Name() == "hit(Clone)") {
            ++hits;
            EXPECT_NEAR(root->GetTransform().Position().x, 4, 0.7);
        }
    }
    EXPECT_EQ(hits, 2);
}

TEST_F(ArcherArrowTest, AnEnemyArrowStrikesThePlayersSide) {
    SetUpShot({0, 1, 0}, true);
    Knight& bystander = Bystander(false, {4, 1, 0});
    Arrow& arrow = Shoot();
    StepSeconds(1.0, kFrame);
    EXPECT_EQ(bystander.HP, kHP - kAttack);
    EXPECT_TRUE(InPool(arrow));
}

TEST_F(ArcherArrowTest, ItsOwnSideAndTheGroundDoNotStopIt) {
    SetUpShot();
    Knight& friendly = Bystander(false, {3, 1, 0});
    // A strip of ground and a wall across the flight, clear of the units.
    engine::Object& ground = engine::World::Get().CreateObject("Ground");
    ground.SetLayer(engine::Layers::NameToLayer("Ground"));
    ground.AddComponent<engine::BoxCollider>()->size = {2, 0.2f, 2};
    ground.GetTransform().SetPosition({6, 1, 0});
    engine::Object& wall = engine::World::Get().CreateObject("Wall");
    wall.AddComponent<engine::BoxCollider>();
    wall.GetTransform().SetPosition({5, 1.3f, 0});
    Arrow& arrow = Shoot();
    Step(15, kFrame);  // x = 7.5
    EXPECT_EQ(friendly.HP, kHP);
    EXPECT_TRUE(arrow.Owner().ActiveSelf());
    EXPECT_NEAR(arrow.GetTransform().Position().x, 7.5, 1e-4);
}

TEST_F(ArcherArrowTest, ACorpseIsNotStruck) {
    SetUpShot();
    Knight& corpse = Bystander(true, {4, 1, 0});
    corpse.OnDead();  // its collider goes off
    const float hp = corpse.HP;
    Arrow& arrow = Shoot();
    Step(15, kFrame);
    EXPECT_EQ(corpse.HP, hp);
    EXPECT_TRUE(arrow.Owner().ActiveSelf());
}

TEST_F(ArcherArrowTest, TwoVolleysMakeNewArrowsAndAllComeBack) {
    SetUpShot();
    Knight& wallOfEnemies = Bystander(true, {3, 1, 0});
    wallOfEnemies.HP = 1000;
    Arrow& a = Shoot();
    Arrow& b = Shoot();
    Step(1, kFrame);
    Arrow& c = Shoot();
    EXPECT_NE(&c, &a);
    EXPECT_NE(&c, &b);
    StepSeconds(1.0, kFrame);
    ASSERT_EQ(Arrow::ArrowPool.size(), 3u);  // its front is read next
    EXPECT_EQ(wallOfEnemies.HP, 1000 - 3 * kAttack);
    Arrow* firstBack = Arrow::ArrowPool.front().get();
    EXPECT_EQ(&Shoot(), firstBack);
    EXPECT_EQ(Arrow::ArrowPool.size(), 2u);
}

}  // namespace
