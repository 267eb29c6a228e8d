// Coin boxes pay the full damage of every hit into the level's reward, show their hit effect on
// real time, die once, and keep one bar each on the coin-box HUD.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/coin_box.h"
#include "game/battle/coin_box_hud.h"
#include "game/battle/giant.h"
#include "game/battle/knight.h"
#include "game/battle/unit_manager.h"
#include "game/core/effect_pool.h"
#include "game/core/game_controller.h"

namespace {

using engine::Vec3;
using inkhold::CoinBox;
using inkhold::CoinBoxHud;
using inkhold::GameController;
using inkhold::UnitState;
using inkhold::UnitType;

// Runs coin boxes against a small battle scene with one camera and one canvas, and checks both
// ends of a hit: the reward it pays and the bar that shows the remaining hit points. A box reports
// damage to GameController, which keeps the level's total and calls OnAddReward, and to the
// CoinBoxHud singleton, which keeps a bar for each registered object. A box's bar appears only
// after a short delay, so tests that read one step 0.25 s first. Bars are placed by projecting the
// box through the main camera, so the scene must be loaded before any box is made.
class CoinBoxTest : public testing_support::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The camera stands 10 up and 10 back, pitched 45 degrees, so it looks straight at the
        // origin where the boxes are placed. The inactive Temp object is the bar template; its
        // anchors sit in the canvas corner, so an anchored position is measured from there. Its
        // Image child is the part that fills.
        WriteAsset("Scenes/Battle.json", R"({"name": "Battle", "objects": [
            {"name": "Main Camera", "transform": {"position": [0, 10, -10], "rotation": [45, 0, 0]},
             "components": [{"type": "Camera", "isMain": true}]},
            {"name": "BattleHud", "components": [{"type": "RectTransform"},
                {"type": "Canvas", "referenceResolution": [1080, 1920]}],
             "children": [{"name": "CoinBoxHud",
                "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                                "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                               {"type": "CoinBoxHud", "Temp": "@BattleHud/CoinBoxHud/Temp"}],
                "children": [{"name": "Temp", "active": false,
                   "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                                   "anchorMax": [0, 0], "sizeDelta": [180, 26]},
                                  {"type": "Image"}],
                   "children": [{"name": "Image", "components": [{"type": "RectTransform"},
                                 {"type": "Image", "fillMethod": "Horizontal"}]}]}]}]}]})");
        ASSERT_TRUE(engine::Scenes::LoadNow("Battle"));
        ASSERT_TRUE(CoinBoxHud::Instance);
        // Records each single payment, while RewardThisLevel holds the running total; comparing
        // the two shows that a hit is neither paid twice nor missed.
        GameController::Instance().OnAddReward = [this](float reward) {
            rewards.push_back(reward);
        };
    }
    CoinBox& MakeBox(Vec3 at = {}) { return Make<CoinBox>(true, UnitType::CoinBox, at); }
    CoinBoxHud& Hud() { return *CoinBoxHud::Instance; }
    float Fill(CoinBox& box) {
        // HudOf returns null for an object without a bar, so call this only once the box's bar is
        // up and before the box dies.
        engine::RectTransform* bar = Hud().HudOf(box.Owner());
        return bar->GetTransform().Find("Image")->GetComponent<engine::Image>()->fillAmount;
    }
    std::vector<float> rewards;
};

TEST_F(CoinBoxTest, EveryHitPaysItsFullDamageAndTheFourthOfThirtyKills) {
    CoinBox& box = MakeBox();
    EXPECT_EQ(box.HP, 100);  // the level's "Param"
    EXPECT_EQ(box.MaxHp(), 100);
    StepSeconds(0.25);
    std::vector<float> totals;
    // Hit points go 100, 70, 40, 10, -20. The fourth blow needs only 10 to kill but still pays 30,
    // which makes the total 120 and not 100.
    for (int hit = 0; hit < 4; ++hit) {
        box.OnDamage(30);
        totals.push_back(GameController::Instance().RewardThisLevel);
    }
    EXPECT_THAT(totals, testing::ElementsAre(30, 60, 90, 120));
    EXPECT_THAT(rewards, testing::ElementsAre(30, 30, 30, 30));
    EXPECT_EQ(box.CurState, UnitState::Dead);
    EXPECT_EQ(Animation(box), 3);
    EXPECT_EQ(Pulses().size(), 1u);
    EXPECT_EQ(Hud().HudOf(box.Owner()), nullptr);  // its bar went with it

    const size_t hitsBefore = inkhold::EffectPool::Instance().HitQueueSize();
    // The dead box can still be hit until it is removed, but it does not die again: there is no
    // second pulse and its bar does not come back.
    box.OnDamage(30);  // in its last second: still pays, still shows a hit
    EXPECT_EQ(GameController::Instance().RewardThisLevel, 150);
    EXPECT_EQ(Pulses().size(), 1u);
    EXPECT_EQ(Hud().HudCount(), 0u);
    StepSeconds(2.1);
    // Once the effects have run out, the queue holds five more than after the fourth hit, one for
    // each of the five blows, and the box has left the enemy list.
    EXPECT_EQ(inkhold::EffectPool::Instance().HitQueueSize(), hitsBefore + 5);
    EXPECT_TRUE(inkhold::UnitManager::Instance().EnemyUnits.empty());
}

TEST_F(CoinBoxTest, TheBarComesAfterADelayOverTheBoxAndFollowsItAndItsHitPoints) {
    CoinBox& box = MakeBox({1, 0, 2});
    EXPECT_EQ(Hud().HudCount(), 0u);
    StepSeconds(0.25);
    ASSERT_EQ(Hud().HudCount(), 1u);
    engine::RectTransform* bar = Hud().HudOf(box.Owner());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Owner().ActiveSelf());
    EXPECT_EQ(bar->Owner().Parent(), &Hud().Owner());
    Vec3 projected = engine::Camera::Main()->WorldToScreenPoint({1, 0, 2});
    EXPECT_NEAR(bar->ScreenPosition().x, projected.x, 0.5);
    // The offset is added in plain pixels here, which matches only while the canvas scale is 1;
    // the window-size test below covers other scales.
    EXPECT_NEAR(bar->ScreenPosition().y, projected.y + CoinBoxHud::kBarOffset, 0.5);

    box.OnDamage(30);
    EXPECT_NEAR(Fill(box), 0.7, 1e-6);
    // The bar follows its box's projection.
    box.GetTransform().SetPosition({5, 0, 5});
    Step();
    Vec3 moved = engine::Camera::Main()->WorldToScreenPoint({5, 0, 5});
    // Makes sure the move is visible on screen, since a bar that stayed in its old place could
    // otherwise pass the checks that follow.
    ASSERT_GT(std::abs(moved.x - projected.x), 10);
    EXPECT_NEAR(bar->ScreenPosition().x, moved.x, 0.5);
    EXPECT_NEAR(bar->ScreenPosition().y, moved.y + CoinBoxHud::kBarOffset, 0.5);
}

// The rise over the box is 200 of the canvas's units: the same place on the canvas at every
// window size, so that a small window or a dense phone screen does not push the bar off it.
TEST_F(CoinBoxTest, TheBarsPlaceOnTheCanvasDoesNotDependOnTheWindowSize) {
    const engine::Canvas& canvas =
        *engine::World::Get().Find("BattleHud")->GetComponent<engine::Canvas>();
    std::vector<engine::Vec2> canvasPlaces;
    // All three windows keep the 9:16 shape of the 1080x1920 reference, so the canvas scale is 1,
    // 0.5 and 1.5 and the 200 units become 200, 100 and 300 pixels.
    for (auto [width, height] : {std::pair{1080, 1920}, {540, 960}, {1620, 2880}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        engine::Screen::SetSize(width, height);
        CoinBox& box = MakeBox({1, 0, 2});
        StepSeconds(0.25);
        engine::RectTransform* bar = Hud().HudOf(box.Owner());
        ASSERT_NE(bar, nullptr);
        // Projected again for each window, because screen points are in pixels and change with its
        // size.
        Vec3 projected = engine::Camera::Main()->WorldToScreenPoint({1, 0, 2});
        EXPECT_NEAR(bar->ScreenPosition().x, projected.x, 0.01);
        EXPECT_NEAR(bar->ScreenPosition().y,
                    projected.y + CoinBoxHud::kBarOffset * canvas.ScaleFactor(), 0.01);
        canvasPlaces.push_back(bar->anchoredPosition);
        // The bar and the box both go before the next size, and the step lets the deferred
        // destruction finish, so each round starts with an empty HUD.
        Hud().ClearCoinBoxHuds();
        box.Owner().Destroy();
        Step();
    }
    for (engine::Vec2 place : canvasPlaces) {
        EXPECT_NEAR(place.x, canvasPlaces[0].x, 0.01);
        EXPECT_NEAR(place.y, canvasPlaces[0].y, 0.01);
    }
}

TEST_F(CoinBoxTest, TheHitEffectShowsForTwoSecondsOfRealTimeAfterTheLastHit) {
    CoinBox& box = MakeBox();
    engine::Time::SetTimeScale(0);  // the hit display keeps real time
    Step();
    EXPECT_FALSE(box.HitEffect->ActiveSelf());
    // One point of damage keeps the box far from death, so only the effect's own timer can hide
    // it.
    box.OnDamage(1);
    Step();
    EXPECT_TRUE(box.HitEffect->ActiveSelf());
    StepSeconds(1.5);
    box.OnDamage(1);
    // Three seconds after the first hit but only 1.5 after the second, the effect still shows, so
    // a new hit restarts the two seconds. The next 0.6 s brings it to 2.1 and past the end.
    StepSeconds(1.5);
    EXPECT_TRUE(box.HitEffect->ActiveSelf());
    StepSeconds(0.6);
    EXPECT_FALSE(box.HitEffect->ActiveSelf());
}

TEST_F(CoinBoxTest, ABoxNeverLeavesWaitingOnItsOwnAndIsAPlayerTarget) {
    CoinBox& box = MakeBox({0, 0, 3});
    auto& knight = Make<inkhold::Knight>(false, UnitType::Knight, {});
    // The battle has to run here: the knight picks the box as its target, while the box, under the
    // same conditions, stays waiting.
    SetRunning();
    Step(3);
    EXPECT_EQ(box.CurState, UnitState::Waiting);
    EXPECT_EQ(knight.CurTarget.get(), &box);
}

TEST_F(CoinBoxTest, AnAreaBlowOverTheBoxPaysOnceForIt) {
    CoinBox& box = MakeBox({0, 0, 1.5f});
    // Two enemies stand half a unit to each side of the box, so the giant's blow has several
    // targets close together.
    Make<inkhold::Knight>(true, UnitType::Knight, {0.5f, 0, 1.5f});
    Make<inkhold::Knight>(true, UnitType::Knight, {-0.5f, 0, 1.5f});
    auto& giant = Make<inkhold::Giant>(false, UnitType::Giant, {});
    StepSeconds(0.25);
    // The target is set and the attack event called by hand, so exactly one blow lands without
    // waiting for the animation.
    giant.CurTarget = &box;
    giant.OnAnimAttack();
    // With the fixture's giant attack of 40 the reward is 40 and the bar drops to 0.6; paying once
    // for each of the three neighbours would give 120.
    EXPECT_EQ(GameController::Instance().RewardThisLevel, giant.Attack);
    EXPECT_NEAR(Fill(box), (100 - giant.Attack) / 100, 1e-6);
}

TEST_F(CoinBoxTest, LeavingTheLevelRemovesEveryBarAtOnce) {
    MakeBox({-2, 0, 0});
    MakeBox({2, 0, 0});
    StepSeconds(0.25);
    ASSERT_EQ(Hud().HudCount(), 2u);
    inkhold::UnitManager::Instance().ClearUnits();
    // The count is zero in the same frame, but the bar objects are destroyed later, so the child
    // count is only checked after a step.
    EXPECT_EQ(Hud().HudCount(), 0u);
    Step();
    EXPECT_EQ(Hud().Owner().GetTransform().ChildCount(), 1);  // the template alone
}

TEST_F(CoinBoxTest, TheHudIgnoresObjectsWithoutABarAndKeepsTheFirstInstance) {
    engine::Object& stranger = engine::World::Get().CreateObject("Stranger");
    Hud().UpdateHud(stranger, 0.5f);
    Hud().RemoveCoinBoxHud(stranger);
    EXPECT_EQ(Hud().HudCount(), 0u);
    // AddHud makes the bar at once, as the count below shows without a step; the delay seen with
    // boxes comes before this call.
    Hud().AddHud(stranger);
    Hud().AddHud(engine::World::Get().CreateObject("Other"));
    Hud().RemoveCoinBoxHud(stranger);
    EXPECT_EQ(Hud().HudCount(), 1u);
    EXPECT_EQ(Hud().HudOf(stranger), nullptr);

    CoinBoxHud* first = CoinBoxHud::Instance.get();
    // A second HUD must not take over while the first lives, or bars already registered with the
    // first could no longer be found through Instance.
    engine::World::Get().CreateObject("SecondHud").AddComponent<CoinBoxHud>();
    EXPECT_EQ(CoinBoxHud::Instance.get(), first);
    first->Owner().Destroy();
    // The step completes the destruction, after which Instance is free for the next HUD to claim.
    Step();
    engine::World::Get().CreateObject("ThirdHud").AddComponent<CoinBoxHud>();
    EXPECT_EQ(CoinBoxHud::Instance->Owner().Name(), "ThirdHud");
}

}  // namespace
