// The reward fly-to effect (jump on real time, flight on frame time, the end past the target, the
// pool), the coins of the win screen, the flip-books and the spinner, and the render helpers:
// canvas sorting, shader swaps, render targets, hiding on real time and the throttled callback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/model_renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/texture_image.h"
#include "game/core/config.h"
#include "game/core/player_data.h"
#include "game/dev/fly_to_launcher.h"
#include "game/draw/auto_fly_item.h"
#include "game/draw/auto_fly_to.h"
#include "game/draw/fly_space.h"
#include "game/effects/auto_hide.h"
#include "game/effects/auto_new_render_texture.h"
#include "game/effects/frame.h"
#include "game/effects/frame_anim.h"
#include "game/effects/render_sorting.h"
#include "game/effects/rotater.h"
#include "game/effects/shader_set.h"
#include "game/effects/update_component.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace {

using engine::Object;
using engine::Vec3;
using inkhold::AutoFlyItem;
using inkhold::AutoFlyTo;
namespace ui = testing_support::ui;

// A power of two is exact in binary, so twenty of these make 5 s to the bit and a time limit is
// reached on one known step; steps of 0.1 would drift.
constexpr double kQuarter = 0.25;  // a frame length that sums exactly

Object& Make(const char* name) {
    return engine::World::Get().CreateObject(name);
}

// [SECTION] Fly-to

// A full-screen canvas (1080 × 1920 units) holding the owner, its switched-off item model and a
// target. Positions are canvas units from the bottom-left corner.
class FlyToTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Object& canvas = ui::MakeCanvas();
        owner = &ui::MakeRect("Fly", canvas, {0, 0}, {1080, 1920});
        // A direct child of the canvas, so tests reach the canvas through target->Parent() when
        // they need further rects beside it.
        target = &ui::MakeRect("Counter", canvas, {0, 0}, {50, 50});
        fly = owner->AddComponent<AutoFlyTo>();
        Object& item = ui::MakeRect("Coin", *owner, {0, 0}, {40, 40});
        model = item.AddComponent<AutoFlyItem>();
        // A jump of no length is over after the first step, so unless a test sets a duration, a
        // copy starts to fly on its second step.
        model->Duration = 0;
        item.SetActive(false);
        fly->Item = &item;
        fly->Target = target;
        // Notes at each arrival whether the owner was still switched on, which shows the order of
        // the switch-off and the callback.
        fly->OnHitTarget = [this] {
            ++hits;
            ownerActiveAtHit.push_back(owner->ActiveSelf());
        };
        // The target sits in the middle of the 1080 by 1920 canvas, and the distances in the tests
        // are measured from there.
        inkhold::SetFlyPosition(*target, {540, 960, 0});
    }
    // The copies made so far (the model is the owner's first child).
    std::vector<Object*> Copies() const {
        // Copies come in child order, so at(0) is the first one made and at(1) the second. Copies
        // waiting in the pool are listed too, as they stay children of the owner.
        std::vector<Object*> out;
        for (Object* child : owner->GetTransform().Children()) {
            if (child != fly->Item.get()) {
                out.push_back(child);
            }
        }
        return out;
    }
    static float X(const Object& o) { return inkhold::FlyPosition(o).x; }
    static float Y(const Object& o) { return inkhold::FlyPosition(o).y; }

    Object* owner = nullptr;
    Object* target = nullptr;
    AutoFlyTo* fly = nullptr;
    AutoFlyItem* model = nullptr;
    int hits = 0;
    std::vector<bool> ownerActiveAtHit;
};

// A jump and a flight on different clocks: the jump moves the copy along the curve, then each
// flight step first compares the distance to the target and only moves the copy if it has not
// arrived.
TEST_F(FlyToTest, ACopyNearTheTargetJumpsOnRealTimeThenEndsOnItsFirstFlightStep) {
    model->Duration = 1;
    model->YJumpCurve = engine::Curve::Linear(0, 0, 1, 0.5f);  // × 100: up 50 in one second
    fly->AddItem({540, 920, 0});                               // 40 below the target
    Object& copy = *Copies().at(0);
    // The jump does not wait for game time: with the game paused it still runs its course.
    engine::Time::SetTimeScale(0);
    // Half of the one second reads 0.25 from the curve, and times 100 that lifts the copy by 25.
    Step(2, kQuarter);
    EXPECT_NEAR(Y(copy), 920 + 25, 1e-3);
    EXPECT_NEAR(X(copy), 540, 1e-3);
    // The copy now stands at 970, only 10 above the target, but no arrival is reported yet because
    // the distance is first looked at in the next step.
    Step(2, kQuarter);  // one second: the jump is over, the flight not yet begun
    EXPECT_NEAR(Y(copy), 970, 1e-3);
    EXPECT_EQ(copy.GetComponent<AutoFlyItem>()->CurState, AutoFlyItem::State::Fly);
    EXPECT_EQ(hits, 0);
    Step(1, kQuarter);  // within 100 at the first step: over, even with no frame time
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(fly->IdleItems(), 1u);
}

// A fast copy can step right over the 100-unit zone around its target. The flight therefore also
// ends when the distance has grown since the step before: here from 500 to 700.
TEST_F(FlyToTest, TheFlightRunsOnFrameTimeAndEndsTheStepAfterPassingTheTarget) {
    model->Speed = 4800;         // 1200 a quarter second
    fly->AddItem({40, 960, 0});  // 500 left of the target
    Object& copy = *Copies().at(0);
    Step(1, kQuarter);              // the jump of no length
    engine::Time::SetTimeScale(0);  // no frame time: the flight stands still
    // The distance stays at 500 for these three steps, and an unchanged distance must not count as
    // having passed the target.
    Step(3, kQuarter);
    EXPECT_NEAR(X(copy), 40, 1e-3);
    engine::Time::SetTimeScale(1);
    Step(1, kQuarter);  // carried 700 past the target
    EXPECT_NEAR(X(copy), 1240, 1e-2);
    // No hit yet, since the distance is checked before the move: the step that carries the copy
    // past the target cannot notice it.
    EXPECT_EQ(hits, 0);
    Step(1, kQuarter);  // farther than before: over where it is, not on the target
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(X(copy), 1240, 1e-2);
}

// A quarter second at 400 is 100 canvas units, from 40 to 140, shown at pixel 70. Were the speed
// in pixels, the same step would cover 200 units and end at 240.
TEST_F(FlyToTest, FlightSpeedIsInCanvasUnitsWhateverTheScreenSize) {
    engine::Screen::SetSize(540, 960);  // half the reference layout: half a pixel per unit
    model->Speed = 400;
    fly->AddItem({40, 960, 0});
    Object& copy = *Copies().at(0);
    Step(2, kQuarter);  // the jump, then one flight step of 100 units
    EXPECT_NEAR(X(copy), 140, 1e-2);
    EXPECT_NEAR(copy.GetComponent<engine::RectTransform>()->ScreenPosition().x, 70, 1e-2);
}

TEST_F(FlyToTest, CopiesAddedAtOnceArriveOneByOneAndTheOwnerSwitchesOffAfterTheLast) {
    model->Speed = 1000;  // 250 a step
    // The starts are 300 units apart and a step is 250, so the arrivals fall in different frames.
    // Copies are all launched in the same frame, with none waiting for another.
    for (float distance : {300.0f, 600.0f, 900.0f}) {
        fly->AddItem({540, 960 - distance, 0});
    }
    EXPECT_EQ(fly->ItemsInFlight(), 3u);
    int lastHits = 0;
    for (int frame = 0; frame < 12; ++frame) {
        Step(1, kQuarter);
        EXPECT_LE(hits - lastHits, 1) << "two arrivals in frame " << frame;
        lastHits = hits;
    }
    EXPECT_EQ(hits, 3);
    // The owner is already off when the callback of the last arrival runs, so a handler must not
    // count on an active owner.
    EXPECT_THAT(ownerActiveAtHit, testing::ElementsAre(true, true, false));
    EXPECT_FALSE(owner->ActiveSelf());
    EXPECT_EQ(fly->ItemsInFlight(), 0u);

    // The pool gives the copies back before any new one is made.
    owner->SetActive(true);
    fly->AddItem({540, 500, 0});
    fly->AddItem({540, 400, 0});
    // Three copies were idle and two are taken, so the total stays at three with one left over.
    EXPECT_EQ(Copies().size(), 3u);
    EXPECT_EQ(fly->IdleItems(), 1u);
}

// A copy keeps the target that was set when it was added, so SetTarget affects later copies only.
// Both copies are in the air at once, each on its way to a different place.
TEST_F(FlyToTest, ANewTargetDoesNotRedirectCopiesInFlight) {
    model->Speed = 1000;
    Object& second = ui::MakeRect("Other", *target->Parent(), {0, 0}, {50, 50});
    inkhold::SetFlyPosition(second, {540, 1800, 0});
    fly->AddItem({540, 160, 0});
    Object& first = *Copies().at(0);
    fly->SetTarget(&second);
    fly->AddItem({540, 1240, 0});
    Object& later = *Copies().at(1);
    // More steps than needed: the longer flight takes one step for the jump, three to go from 160
    // to 910 and one to notice that it has arrived.
    Step(16, kQuarter);
    EXPECT_EQ(hits, 2);
    // Each ends where it came within 100 of its own target, steps of 250 from its start: the
    // first 50 short of the old target, the later one 60 short of the new.
    EXPECT_LT(engine::Distance(inkhold::FlyPosition(first), {540, 910, 0}), 1e-3);
    EXPECT_LT(engine::Distance(inkhold::FlyPosition(later), {540, 1740, 0}), 1e-3);
}

// A state outside the enum leaves the copy where it is: it does not move, does not arrive and does
// not return to the pool. The message comes once a tick, hence three for three steps.
TEST_F(FlyToTest, AnUnknownStateIsLoggedEveryTickAndTheCopyStays) {
    fly->AddItem({100, 100, 0});
    Object& copy = *Copies().at(0);
    copy.GetComponent<AutoFlyItem>()->CurState = static_cast<AutoFlyItem::State>(7);
    Step(3, kQuarter);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "incorrect state :7"), 3);
    EXPECT_NEAR(X(copy), 100, 1e-3);
    EXPECT_EQ(hits, 0);
}

TEST_F(FlyToTest, AnItemWithoutFlyItemIsAnError) {
    Object& plain = ui::MakeRect("Plain", *owner, {0, 0}, {10, 10});
    plain.SetActive(false);
    fly->Item = &plain;
    // The missing component is found when a copy is asked for, not when Item is assigned, so the
    // throw comes from AddItem.
    EXPECT_THROW(fly->AddItem({0, 0, 0}), engine::EngineError);
}

// A click and the timer lead to the same launch of Count copies. The interval of 10 s is long
// enough for the three clicked copies to land first, so the rise from 3 to 6 comes from the timer
// alone.
TEST_F(FlyToTest, TheLauncherSendsOnClicksAndOnItsTimerAndCountsArrivals) {
    Object& button = ui::MakeRect("Send", *target->Parent(), {0, -600}, {200, 100});
    button.AddComponent<engine::Image>();
    Object& count = ui::MakeRect("Count", *target->Parent(), {300, 0}, {100, 50});
    auto* launcher = button.AddComponent<inkhold::FlyToLauncher>();
    launcher->Fly = fly;
    launcher->From = &button;
    launcher->Counter = count.AddComponent<engine::Text>();
    launcher->Count = 3;
    launcher->Interval = 10;
    owner->SetActive(false);  // the launcher switches it on
    model->Speed = 2000;
    ui::Click(button);
    EXPECT_EQ(fly->ItemsInFlight(), 3u);
    Step(30);
    EXPECT_EQ(launcher->Arrived(), 3);
    // The label has to follow the same count as Arrived().
    EXPECT_EQ(launcher->Counter->text, "3");
    StepSeconds(10);  // the timer's launch
    EXPECT_EQ(launcher->Arrived(), 6);
}

// [SECTION] The win screen's coins

class RewardCoinsTest : public testing_support::GameTest {
protected:
    // The real WinUI runs here in the Entry scene, in place of hand-built objects, because the
    // question is how long the coin layer lives compared with the screen that made it.
    void SetUp() override {
        GameTest::SetUp();
        inkhold::Config::Instance().LoadAll();
        ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));  // the AdsManager
        inkhold::UIManager::Instance().Open("WinUI", {});
        Step();
    }
    // The layer is a child of UIRoot and not of the screen, which is why closing WinUI leaves it
    // standing. The lookup gives null once the layer is gone, and the tests use that as their
    // sign.
    static Object* Layer() { return engine::World::Get().Find("UIRoot/CoinFly"); }
    // Dereferences the lookup, so it may only be called while WinUI is open.
    static Object& Screen() { return *inkhold::UIManager::Instance().GetUITrans("WinUI"); }
};

// The coins are only for show: the diamonds are already added while all six coins are still in the
// air, so nothing is lost if the flight is cut short.
TEST_F(RewardCoinsTest, PayingTheRewardSendsCoinsThatOutliveTheScreen) {
    const int before = inkhold::PlayerData::Instance().Diamond();
    ASSERT_NE(Layer(), nullptr);           // beside the screen from its first frame
    ui::Click(Screen(), "Panel/NextBtn");  // no interstitial at level 1: paid at once
    ASSERT_GT(inkhold::PlayerData::Instance().Diamond(), before);
    Step();
    EXPECT_FALSE(inkhold::UIManager::Instance().IsUIOpened("WinUI"));
    ASSERT_NE(Layer(), nullptr);
    // A Ref notices when its component is destroyed. The loop below tests it on each pass, where a
    // raw pointer would be left dangling once the layer goes.
    engine::Ref<AutoFlyTo> coins = Layer()->GetTransform().Find("Coins")->GetComponent<AutoFlyTo>();
    EXPECT_EQ(coins->ItemsInFlight(), 6u);
    // The layer goes once its coins have landed; it takes the fly-to with it.
    for (int frame = 0; frame < 180 && coins; ++frame) {
        Step();
    }
    EXPECT_FALSE(coins.alive());
    EXPECT_EQ(Layer(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// The layer is there from the screen's first frame, before it is known whether a reward will be
// paid, so leaving without one has to clear it away too.
TEST_F(RewardCoinsTest, ARoadThatPaysNothingLeavesNoCoins) {
    ui::Click(Screen(), "Panel/ReturnBtn");
    Step();
    EXPECT_EQ(Layer(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// [SECTION] Flip-books and the spinner

const std::vector<std::string> kCoinFrames = {
    "Sprites/Effects/CoinSpin0", "Sprites/Effects/CoinSpin1", "Sprites/Effects/CoinSpin2",
    "Sprites/Effects/CoinSpin3"};

// One image on one host serves both kinds of flip-book, so a test reads the result from the sprite
// shown and from the size of the host's rect.
class FlipBookTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Object& canvas = ui::MakeCanvas();
        host = &ui::MakeRect("Book", canvas, {0, 0}, {10, 10});
        image = host->AddComponent<engine::Image>();
    }
    // Made switched off and switched on once set up, as a template copy would be.
    inkhold::FrameAnim& MakeFrameAnim(float timePerFrame) {
        // Sprites and TimePerFrame must be set before the component is enabled, because enabling
        // already shows the first sprite, without waiting for a tick.
        host->SetActive(false);
        auto* anim = host->AddComponent<inkhold::FrameAnim>();
        anim->Sprites = kCoinFrames;
        anim->TimePerFrame = timePerFrame;
        host->SetActive(true);
        return *anim;
    }
    inkhold::Frame& MakeFrame(int frames, float perSecond, bool loop) {
        // Added to an active host, unlike FrameAnim above: Frame shows nothing until its first
        // tick, so its fields only have to be set before the next step.
        auto* frame = host->AddComponent<inkhold::Frame>();
        // At most four frames may be asked for; a larger number would run past the end of
        // kCoinFrames.
        frame->Frames.assign(kCoinFrames.begin(), kCoinFrames.begin() + frames);
        frame->FramePerSecond = perSecond;
        frame->Loop = loop;
        return *frame;
    }
    // Gives the index of the sprite shown, or -1 when it is none of the coin frames, as before a
    // Frame has had its first tick.
    int Shown() const {
        for (size_t i = 0; i < kCoinFrames.size(); ++i) {
            if (image->sprite == kCoinFrames[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    float Width() const { return host->GetComponent<engine::RectTransform>()->Size().x; }

    Object* host = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(FlipBookTest, FrameAnimShowsItsFirstSpriteAtItsSizeAndWaitsForPlay) {
    MakeFrameAnim(0.125f);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Width(), 64);
    // Ten ticks of 0.0625 s are five frame times, so the book would have moved on if it played by
    // itself.
    Step(10, 0.0625);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(FlipBookTest, FrameAnimLoopsFromTheSecondSpriteAtItsFrameTime) {
    inkhold::FrameAnim& anim = MakeFrameAnim(0.125f);
    anim.Play();
    std::vector<int> shown;
    for (int tick = 0; tick < 12; ++tick) {
        Step(1, 0.0625);
        shown.push_back(Shown());
    }
    // FrameAnim compares the time gathered so far before it adds the current tick. After two ticks
    // 0.125 s has been gathered, but sprite 1 appears only on the third.
    EXPECT_THAT(shown, testing::ElementsAre(0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1));
    // Stopping keeps the sprite that is showing, index 1, and does not go back to the first.
    anim.Stop();
    Step(4, 0.0625);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Width(), 44);  // the native size of each sprite shown
}

// Both books change at most one frame a tick and keep the surplus, but they count differently:
// FrameAnim checks before adding the tick's time, Frame after. The same 0.3125 s therefore shows
// up one tick later in FrameAnim.
TEST_F(FlipBookTest, ALongTickChangesOneFrameAndTheRestCarriesOver) {
    inkhold::FrameAnim& anim = MakeFrameAnim(0.125f);
    anim.Play();
    Step(1, 0.3125);  // two and a half frame times
    EXPECT_EQ(Shown(), 0);
    std::vector<int> shown;
    for (int tick = 0; tick < 3; ++tick) {
        Step(1, 0);
        shown.push_back(Shown());
    }
    // The stored 0.3125 s pays for one change, leaving 0.1875, then for a second, leaving 0.0625,
    // which is too little for a third. Steps of no length are enough to use it up.
    EXPECT_THAT(shown, testing::ElementsAre(1, 2, 2));

    inkhold::Frame& frame = MakeFrame(4, 8, false);
    // Both books would write to the same image, so the first is disabled before the second runs.
    host->GetComponent<inkhold::FrameAnim>()->SetEnabled(false);
    Step(1, 0);  // its first tick shows frame 0
    Step(1, 0.3125);
    // At 8 frames a second a frame lasts 0.125 s. This tick adds 0.3125 s and changes to frame 1
    // at once; the 0.1875 s left pays for frame 2 on the next tick.
    EXPECT_EQ(frame.Index(), 1);
    Step(1, 0);
    EXPECT_EQ(frame.Index(), 2);
    Step(1, 0);
    EXPECT_EQ(frame.Index(), 2);
}

TEST_F(FlipBookTest, FrameWithoutLoopStepsAtItsRateAndStaysOnTheLastFrame) {
    inkhold::Frame& frame = MakeFrame(3, 24, false);
    std::vector<int> changes;  // the ticks of 0.01 s at which the shown frame changed
    int last = -1;
    // A hundred ticks are a full second, far past the last change, so a wrap back to frame 0 would
    // add a fourth entry to the list.
    for (int tick = 1; tick <= 100; ++tick) {
        Step(1, 0.01);
        if (Shown() != last) {
            last = Shown();
            changes.push_back(tick);
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    // The first tick shows frame 0 and already counts its 0.01 s, so 1/24 s is passed at tick 5
    // (0.05 s); the 1/120 s left over counts towards frame 2, which comes at tick 9, not 10.
    EXPECT_EQ(changes[1] - changes[0], 4);
    EXPECT_EQ(changes[2] - changes[1], 4);
    EXPECT_THAT(changes, testing::ElementsAre(1, 5, 9));
    EXPECT_EQ(frame.Index(), 2);
}

TEST_F(FlipBookTest, FrameWithLoopStartsOver) {
    MakeFrame(3, 8, true);
    std::vector<int> shown;
    for (int tick = 0; tick < 7; ++tick) {
        Step(1, 0.125);
        shown.push_back(Shown());
    }
    // The first tick shows frame 0 and counts its own 0.125 s, a whole frame time, so frame 1 is
    // already up when the tick ends. Frame 0 is first seen after the wrap from 2.
    EXPECT_THAT(shown, testing::ElementsAre(1, 2, 0, 1, 2, 0, 1));
}

TEST_F(FlipBookTest, FlipBooksWithoutAnImageSayWhatIsMissing) {
    image->Destroy();
    // One step lets the image go before either book is added and looks for it.
    Step();
    MakeFrame(3, 24, true);
    MakeFrameAnim(0.1f);
    // Several ticks, but one message from each book: the missing image is reported once and not on
    // every frame.
    Step(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Frame on \"Book\": no UI image"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "FrameAnim on \"Book\": no UI image"), 1);
}

TEST_F(FlipBookTest, RotaterTurnsAboutItsOwnAxis) {
    Object& spinner = Make("Spinner");
    // The tilt makes the object's own z axis differ from its parent's. Turning about the parent's
    // z would carry the own axis away and fail the first check below.
    const engine::Quat tilted = engine::Quat::Euler({90, 0, 0});
    spinner.GetTransform().SetLocalRotation(tilted);
    auto* rotater = spinner.AddComponent<inkhold::Rotater>();
    rotater->Speed = 90;
    Step(4, kQuarter);  // a quarter turn
    const engine::Quat now = spinner.GetTransform().LocalRotation();
    const Vec3 ownZ = tilted * Vec3{0, 0, 1};
    const Vec3 ownY = tilted * Vec3{0, 1, 0};
    EXPECT_NEAR(engine::Dot(now * Vec3{0, 0, 1}, ownZ), 1, 1e-4);            // the axis stays
    // The absolute value accepts a turn in either direction; only the axis and the angle are fixed
    // here.
    EXPECT_NEAR(std::abs(engine::Dot(now * Vec3{1, 0, 0}, ownY)), 1, 1e-4);  // x turned onto y
}

// [SECTION] Render helpers

using RenderHelpersTest = testing_support::GameTest;

TEST_F(RenderHelpersTest, RenderSortingGivesItsObjectACanvasWithItsOwnOrder) {
    Object& canvas = ui::MakeCanvas();
    Object& card = ui::MakeRect("Card", canvas, {0, 0}, {100, 100});
    auto* sorting = card.AddComponent<inkhold::RenderSorting>();
    sorting->Depth = 3;
    // The order given is added to Depth: 10 + 3 = 13. The canvas is there right after the call,
    // without a step in between.
    sorting->SetDepth(10);
    auto* own = card.GetComponent<engine::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_EQ(own->sortingOrder, 13);
    sorting->SetDepth(20);
    EXPECT_EQ(card.GetComponents<engine::Canvas>().size(), 1u);
    // The second call starts from Depth again, 20 + 3 = 23, and does not add to the earlier 13. It
    // reuses the canvas already made, so own still points to the right one.
    EXPECT_EQ(own->sortingOrder, 23);
}

// One row for the swap test: the path to set, the shader name expected afterwards, whether the
// renderer should end up with a material of its own, and how many errors are logged.
struct ShaderCase {
    const char* shaderPath;
    const char* shaderAfter;
    bool ownCopy;
    int errors;
};

class ShaderSetTest : public testing_support::GameTest,
                      public testing::WithParamInterface<ShaderCase> {};

// Two renderers share one material. Changing the shader on it directly would change both, so the
// swap has to go to a copy that belongs to one renderer.
TEST_P(ShaderSetTest, SwapsTheShaderOfTheRendererOwnCopyOnly) {
    auto shared = std::make_shared<engine::Material>(*engine::FindShader("Standard"));
    Object& other = Make("Other");
    other.AddComponent<engine::ModelRenderer>()->SetSharedMaterial(shared);
    Object& swapped = Make("Swapped");
    // Kept off until ShaderPath is set, because the checks follow the switch-on directly, with no
    // step between them.
    swapped.SetActive(false);
    auto* renderer = swapped.AddComponent<engine::ModelRenderer>();
    renderer->SetSharedMaterial(shared);
    swapped.AddComponent<inkhold::ShaderSet>()->ShaderPath = GetParam().shaderPath;
    swapped.SetActive(true);
    EXPECT_EQ(renderer->material().GetShader().name, GetParam().shaderAfter);
    // Asked after material() has been read above, and still false where no swap happened, so
    // reading the material must not make a copy by itself.
    EXPECT_EQ(renderer->HasOwnMaterial(), GetParam().ownCopy);
    EXPECT_EQ(other.GetComponent<engine::ModelRenderer>()->material().GetShader().name, "Standard");
    EXPECT_EQ(shared->GetShader().name, "Standard");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), GetParam().errors);
}

// A shader that is found goes onto a copy. An unknown name leaves the shared material in place and
// logs one error.
INSTANTIATE_TEST_SUITE_P(Names, ShaderSetTest,
                         testing::Values(ShaderCase{"Unlit/Color", "Unlit/Color", true, 0},
                                         ShaderCase{"", "Standard", false, 0},
                                         ShaderCase{"No/Such", "Standard", false, 1}));

// On a UI object the same component writes the shader's name to the image's material in place of
// swapping it on a renderer. An unknown name is reported along with the object that carries it.
TEST_F(RenderHelpersTest, ShaderSetOnAUiImageSetsItsMaterialShader) {
    Object& canvas = ui::MakeCanvas();
    Object& grey = ui::MakeRect("Grey", canvas, {0, 0}, {10, 10});
    Object& wrong = ui::MakeRect("Wrong", canvas, {0, 0}, {10, 10});
    Object& bare = Make("Bare");
    for (auto [object, name] : {std::pair{&grey, "UI/ImageGreyShader"}, std::pair{&wrong, "Nope"},
                                std::pair{&bare, "UI/ImageGreyShader"}}) {
        object->SetActive(false);
        // Bare gets no image, so its valid shader name has nothing to be applied to.
        if (object != &bare) {
            object->AddComponent<engine::Image>();
        }
        object->AddComponent<inkhold::ShaderSet>()->ShaderPath = name;
        object->SetActive(true);
    }
    EXPECT_EQ(grey.GetComponent<engine::Image>()->material.shader, "UI/ImageGreyShader");
    EXPECT_EQ(wrong.GetComponent<engine::Image>()->material.shader, "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ShaderSet on \"Wrong\": no shader \"Nope\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1);
}

// Two cameras start with the same stored target and would draw over each other. Each is given a
// new one with the same description, which goes to both its camera and its image.
TEST_F(RenderHelpersTest, EachCopyGetsARenderTargetOfItsOwnLikeTheOneItHad) {
    auto stored = std::make_shared<engine::RenderTarget>(
        engine::RenderTargetDesc{200, 100, engine::TextureFormat::RGB8, 16}, "Portrait");
    Object& canvas = ui::MakeCanvas();
    std::vector<inkhold::AutoNewRenderTexture*> views;
    for (const char* name : {"ViewA", "ViewB"}) {
        Object& view = ui::MakeRect(name, canvas, {0, 0}, {300, 200});
        auto* helper = view.AddComponent<inkhold::AutoNewRenderTexture>();
        helper->RImg = view.AddComponent<engine::TextureImage>();
        helper->Cam = Make("Camera").AddComponent<engine::Camera>();
        helper->Cam->targetTexture = stored;
        views.push_back(helper);
    }
    // The targets are made during this step, so RImg and Cam may still be set after the helper is
    // added.
    Step();
    for (auto* helper : views) {
        const engine::RenderTargetPtr& made = helper->Cam->targetTexture;
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, stored);
        EXPECT_EQ(made, helper->RImg->texture);
        // The size is that of the stored target, 200 by 100, and not that of the 300 by 200 image.
        EXPECT_EQ(made->Desc().width, 200);
        EXPECT_EQ(made->Desc().height, 100);
        EXPECT_EQ(made->Desc().format, engine::TextureFormat::RGB8);
        EXPECT_EQ(made->Desc().depthBits, 16);
    }
    EXPECT_NE(views[0]->Cam->targetTexture, views[1]->Cam->targetTexture);
}

TEST_F(RenderHelpersTest, ACameraWithoutATargetGetsOneTheSizeOfItsImage) {
    // At half of the 1080 by 1920 layout a canvas unit is half a pixel, so the image of 300 by 200
    // units needs a target of 150 by 100.
    engine::Screen::SetSize(540, 960);
    Object& view = ui::MakeRect("View", ui::MakeCanvas(), {0, 0}, {300, 200});
    auto* helper = view.AddComponent<inkhold::AutoNewRenderTexture>();
    helper->RImg = view.AddComponent<engine::TextureImage>();
    helper->Cam = Make("Camera").AddComponent<engine::Camera>();
    Object& broken = Make("Broken");
    // Has neither an image nor a camera assigned, so the helper reports the object by name and the
    // other view still gets its target.
    broken.AddComponent<inkhold::AutoNewRenderTexture>();
    Step();
    ASSERT_NE(helper->Cam->targetTexture, nullptr);
    EXPECT_EQ(helper->Cam->targetTexture->Desc().width, 150);  // screen pixels
    EXPECT_EQ(helper->Cam->targetTexture->Desc().height, 100);
    EXPECT_EQ(helper->RImg->texture, helper->Cam->targetTexture);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "AutoNewRenderTexture on \"Broken\""), 1);
}

TEST_F(RenderHelpersTest, AutoHideDestroysAfterFiveSecondsOfRealTime) {
    engine::Time::SetTimeScale(0);  // a paused game does not hold it
    // Held by a Ref because the object is destroyed during the test and alive() has to be asked
    // afterwards.
    engine::Ref<Object> popup = &Make("Popup");
    popup->AddComponent<inkhold::AutoHide>();
    // Nineteen quarters are 4.75 s, the last step before the limit.
    Step(19, kQuarter);
    EXPECT_TRUE(popup.alive());
    Step(1, kQuarter);  // 5 s
    EXPECT_FALSE(popup.alive());
}

// With NeedDestroy off the object survives and can be shown again, and each showing gets its full
// time. Enabled at 6 s, it stays until 11 s; a timer still counting from the first showing would
// have hidden it at once.
TEST_F(RenderHelpersTest, AutoHideSwitchesOffAndStartsAgainWhenEnabled) {
    Object& popup = Make("Popup");
    auto* hide = popup.AddComponent<inkhold::AutoHide>();
    hide->NeedDestroy = false;
    Step(20, kQuarter);
    EXPECT_FALSE(popup.ActiveSelf());
    Step(4, kQuarter);  // 6 s
    popup.SetActive(true);
    Step(19, kQuarter);
    EXPECT_TRUE(popup.ActiveSelf());
    Step(1, kQuarter);  // 5 s after enabling
    EXPECT_FALSE(popup.ActiveSelf());
}

class UpdateComponentTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Raised so that the 1.2 s step used below reaches the component whole and is not cut to a
        // shorter frame.
        engine::Time::SetMaximumDeltaTime(2);
        Object& object = Make("Ticker");
        ticker = object.AddComponent<inkhold::UpdateComponent>();
        // Param is a std::any and the callback casts it to std::string. A bare literal would be
        // stored as const char* and make that cast throw.
        ticker->Param = std::string("param");
        ticker->CallBack = [this](Object& trans, const std::any& param, float deltaTime) {
            EXPECT_EQ(trans.Name(), "Ticker");
            EXPECT_EQ(std::any_cast<std::string>(param), "param");
            calls.push_back(deltaTime);
        };
    }
    inkhold::UpdateComponent* ticker = nullptr;
    // The time handed over with each callback, in order, so its length is also the number of
    // calls.
    std::vector<float> calls;
};

TEST_F(UpdateComponentTest, CallsBackOnTheFirstTickThenForWholeIntervals) {
    Step(1, 0);  // the first tick after enabling
    // The first tick calls back even with no frame time, and reports one interval of 0.5 s.
    ASSERT_THAT(calls, testing::ElementsAre(0.5f));
    Step(1, 1.2);
    ASSERT_EQ(calls.size(), 2u);
    // 1.2 s holds two whole intervals, which come as one call with 1.0 and not as two calls; the
    // other 0.2 s is kept.
    EXPECT_FLOAT_EQ(calls[1], 1.0f);
    Step(1, 0.25);  // 0.2 kept + 0.25: not yet
    EXPECT_EQ(calls.size(), 2u);
    // 0.2 + 0.25 + 0.05 completes the next interval of 0.5 s.
    Step(1, 0.05);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls[2], 0.5f);
}

TEST_F(UpdateComponentTest, ShortTicksCallBackEveryFifthTick) {
    // The first tick calls back and keeps its own 0.1 s. Four more ticks then fill the interval,
    // so the calls come at 4, 9 and 14 and not at 5, 10 and 15.
    Step(1, 0.1);
    calls.clear();
    std::vector<int> callTicks;
    for (int tick = 1; tick <= 15; ++tick) {
        Step(1, 0.1);
        if (!calls.empty()) {
            callTicks.push_back(tick);
            EXPECT_FLOAT_EQ(calls.back(), 0.5f);
            calls.clear();
        }
    }
    EXPECT_THAT(callTicks, testing::ElementsAre(4, 9, 14));
}

TEST_F(UpdateComponentTest, EnablingAgainRestartsTheInterval) {
    Step(1, 0.1);
    Step(2, 0.1);
    calls.clear();
    // Only 0.3 s has been gathered by now, and one more tick would make 0.4, too little for a
    // call. The call that follows comes from enabling, which makes the next tick a first tick
    // again.
    ticker->SetEnabled(false);
    ticker->SetEnabled(true);
    Step(1, 0.1);
    EXPECT_EQ(calls.size(), 1u);
}

// [SECTION] The gallery panel

TEST_F(RenderHelpersTest, TheEffectsPanelRunsWithoutErrors) {
    Object& canvas = ui::MakeCanvas();
    const Object* panel = engine::Resources::LoadTemplate("Gallery/EffectsPanel");
    ASSERT_NE(panel, nullptr);
    // The panel is used as shipped, and its parts are looked up by path below, so renaming a child
    // in the template breaks this test.
    Object& copy = engine::Instantiate(*panel, &canvas, engine::Placement::KeepLocal);
    // The result is dereferenced without a check at each use, so a path that no longer matches
    // ends in a crash rather than a failed expectation.
    auto find = [&](const char* path) { return copy.GetTransform().Find(path); };
    Step();
    ui::Click(copy, "FrameAnim/PlayBtn");
    StepSeconds(5);  // the coins of the first timed launch have arrived
    EXPECT_TRUE(find("FrameAnim/Coin")->GetComponent<inkhold::FrameAnim>()->IsPlaying());
    EXPECT_EQ(find("FrameAnim/PlayBtn/Label")->GetComponent<engine::Text>()->text, "Stop");
    EXPECT_THAT(find("UpdateComponent/Ticks")->GetComponent<engine::Text>()->text,
                testing::StartsWith("call "));
    EXPECT_NE(find("Stage/Camera")->GetComponent<engine::Camera>()->targetTexture, nullptr);
    EXPECT_EQ(find("RenderSorting/Back")->GetComponent<engine::Canvas>()->sortingOrder, 1);
    EXPECT_EQ(find("AutoFlyTo/Counter/Count")->GetComponent<engine::Text>()->text, "5");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

}  // namespace
