// The preview of a stroke in progress shows where the lift will place soldiers and which of them
// the ink pays for; a lift that places nobody says why. Checked on the bot's real strokes and on
// the battle screen's cue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/ui/rect_transform.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/draw/draw.h"
#include "game/draw/first_stroke.h"
#include "game/draw/stroke_preview.h"
#include "game/ui/draw_hint.h"
#include "game/ui/stroke_cue.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"
#include "tools/balance/level_play.h"

namespace {

using inkhold::Draw;
using inkhold::GameController;
using inkhold::StrokeRefusal;

// The results fit arguments of places, ink left and price per place: whole places are paid until
// the ink runs short, and the count is capped at the number of places.
TEST(PaidPlaceCountTest, PaysInStrokeOrderWhileTheInkLasts) {
    // Two places at 5 use 10 of the 12; the remaining 2 can't pay for part of a third.
    EXPECT_EQ(inkhold::PaidPlaceCount(5, 12, 5), 2u);
    EXPECT_EQ(inkhold::PaidPlaceCount(5, 25, 5), 5u);
    EXPECT_EQ(inkhold::PaidPlaceCount(2, 4, 5), 0u);
    EXPECT_EQ(inkhold::PaidPlaceCount(3, 0, 0), 3u);  // a free type pays every place
}

class StrokePreviewTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        inkhold::Config::Instance().LoadAll();
    }
    // Looks the object up by name on each call, so no pointer is kept across a scene load. A scene
    // holding "Draw" must be loaded first, because the result is dereferenced unchecked.
    Draw* draw() { return engine::World::Get().Find("Draw")->GetComponent<Draw>(); }
};

// The one thing that must never disagree: on every stroke of these bot runs, the paid markers on
// the field just before the lift are the soldiers the lift places.
TEST_F(StrokePreviewTest, TheMarkersCountIsThePlacedCountOnEveryBotStroke) {
    size_t strokes = 0;
    size_t placedSoldiers = 0;
    size_t cutByInk = 0;
    for (int level : {1, 3, 5, 8}) {
        for (uint64_t seed : {1u, 7u}) {
            inkhold::PlayerData::Instance().SetCurLevel(level);
            balance::PlayLevel({.seed = seed});
            for (const Draw::Lift& lift : draw()->Lifts()) {
                // Refused lifts are compared too, so a stroke that places nobody must also have
                // shown no paid marker.
                EXPECT_EQ(lift.shownPaid, lift.placed) << "level " << level << " seed " << seed;
                placedSoldiers += lift.placed;
                // Adds 1 or 0: a lift that was not refused holds no reason, and an empty optional
                // compares unequal to NoInk.
                cutByInk += lift.refused == StrokeRefusal::NoInk;
            }
            strokes += draw()->Lifts().size();
        }
    }
    // The comparison above sits inside a loop over lifts and would pass unnoticed if the bot drew
    // nothing. These floors make sure that enough strokes and soldiers were really compared.
    EXPECT_GT(strokes, 20u);
    EXPECT_GT(placedSoldiers, 50u);
    // These two counts only go into the test report; nothing is asserted about how often the ink
    // ran out.
    RecordProperty("strokes", static_cast<int>(strokes));
    RecordProperty("out_of_ink_lifts", static_cast<int>(cutByInk));
}

// Drives the real battle screen with queued pointer events and reads what its cue shows.
class StrokeCueTest : public StrokePreviewTest {
protected:
    // The scene must be there before the level, and the UI must be open before the cue can be
    // searched for in it. If an assertion here fails, the test body is skipped, so the tests use
    // the cue without checking it.
    void SetUp() override {
        StrokePreviewTest::SetUp();
        ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
        inkhold::GameManager::Instance().LoadLevel("Scene1", "Level1");
        inkhold::UIManager::Instance().Open("GameUI", {});
        // A known amount that pays for the strokes below; tests of the empty case set it to 0
        // afterwards.
        GameController::Instance().InkRest = 100;
        Step();
        cue = inkhold::UIManager::Instance()
                  .GetUI("GameUI")
                  ->Owner()
                  .GetComponentInChildren<inkhold::StrokeCue>();
        ASSERT_NE(cue, nullptr);
    }
    // Projects a point on the ground (height 0) through the main camera, so strokes can be written
    // in world units. The depth is dropped.
    engine::Vec2 Screen(float x, float z) {
        engine::Vec3 point = engine::Camera::Main()->WorldToScreenPoint({x, 0, z});
        return {point.x, point.y};
    }
    // Sends one event per frame, moving right in steps of 1, so toX must not be less than fromX.
    // From -3 to 3 that is a press, six moves and a release; with equal ends the loop is skipped,
    // which makes a tap.
    void Stroke(float fromX, float toX) {
        engine::Pointer::QueuePress(Screen(fromX, 0));
        Step();
        for (float x = fromX + 1; x <= toX; x += 1) {
            engine::Pointer::QueueMove(Screen(x, 0));
            Step();
        }
        engine::Pointer::QueueRelease(Screen(toX, 0));
        Step();
    }
    bool LabelShown() { return cue->Label->Owner().ActiveSelf(); }
    inkhold::StrokeCue* cue = nullptr;
};

TEST_F(StrokeCueTest, ATapSaysTooShortForAWhile) {
    Stroke(0, 0);
    ASSERT_EQ(draw()->Lifts().back().refused, StrokeRefusal::TooShort);
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(cue->Label->text, "Too short!");
    // A tenth of a second past the display time, so frame rounding can't leave the label up.
    StepSeconds(cue->ShowSeconds + 0.1);
    EXPECT_FALSE(LabelShown());
}

TEST_F(StrokeCueTest, NoInkShakesTheInkBarAndPutsItBack) {
    auto* bar = cue->InkBar->GetComponent<engine::RectTransform>();
    // Copied before the stroke, as the shake changes the live values.
    const engine::Vec2 rest = bar->anchoredPosition;
    const engine::Color fill = cue->InkFill->color;
    GameController::Instance().InkRest = 0;
    Stroke(-3, 3);
    ASSERT_EQ(draw()->Lifts().back().refused, StrokeRefusal::NoInk);
    EXPECT_EQ(cue->Label->text, "Out of ink!");
    // A few frames into the shake, when the bar should be away from its resting place.
    Step(3);
    EXPECT_NE(bar->anchoredPosition.x, rest.x);
    StepSeconds(cue->ShakeSeconds + 0.1);
    // Exact equality: the bar must be put back on its stored place, not left close to it, or
    // repeated shakes could shift it.
    EXPECT_EQ(bar->anchoredPosition.x, rest.x);
    EXPECT_EQ(cue->InkFill->color.r, fill.r);
}

// Spells the stroke out instead of calling Stroke(), because the preview has to be read while the
// pointer is still down.
TEST_F(StrokeCueTest, APaidStrokeShowsItsMarkersAndNoCue) {
    engine::Pointer::QueuePress(Screen(-3, 0));
    Step();
    for (float x = -2; x <= 4; x += 1) {
        engine::Pointer::QueueMove(Screen(x, 0));
        Step();
    }
    EXPECT_GT(draw()->PreviewPlaceCount(), 0u);
    // With 100 ink every place shown is affordable, so the two counts agree.
    EXPECT_EQ(draw()->PreviewPaidCount(), draw()->PreviewPlaceCount());
    engine::Pointer::QueueRelease(Screen(4, 0));
    Step();
    EXPECT_EQ(draw()->PreviewPlaceCount(), 0u);
    EXPECT_FALSE(draw()->Lifts().back().refused.has_value());
    EXPECT_FALSE(LabelShown());
}

// The drawing hint teaches a fresh player until the first soldier is placed, and never after.
TEST_F(StrokeCueTest, TheHintShowsUntilTheFirstPlacedSoldierAndNeverReturns) {
    auto* hint = inkhold::UIManager::Instance()
                     .GetUI("GameUI")
                     ->Owner()
                     .GetComponentInChildren<inkhold::DrawHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->Shown());
    GameController::Instance().InkRest = 0;
    Stroke(-3, 3);  // nobody placed: the hint stays
    EXPECT_TRUE(hint->Shown());
    // A refused lift must not store the key, or the hint would be lost before the player had
    // placed anyone.
    EXPECT_FALSE(engine::Prefs::HasKey(inkhold::FirstStroke::kKey));
    GameController::Instance().InkRest = 100;
    Stroke(-3, 3);
    // One more frame after the release, giving the hint time to react to the placement.
    Step();
    EXPECT_FALSE(hint->Shown());
    EXPECT_EQ(engine::Prefs::GetInt(inkhold::FirstStroke::kKey), 1);

    // Reopening the screen with the key already stored checks that the hint obeys the saved value
    // and not just its own state from the first showing.
    inkhold::UIManager::Instance().Close("GameUI", {});
    inkhold::GameManager::Instance().LoadLevel("Scene1", "Level1");
    inkhold::UIManager::Instance().Open("GameUI", {});
    Step();
    // Searched for again in the reopened screen, since the earlier pointer belongs to the one that
    // was closed.
    auto* again = inkhold::UIManager::Instance()
                      .GetUI("GameUI")
                      ->Owner()
                      .GetComponentInChildren<inkhold::DrawHint>();
    EXPECT_FALSE(again->Shown());
}

}  // namespace
