// The tweens: values at the start, in the middle and past the end of their curves, delays,
// restarts, repeating curves, the play flag that only PositionAnim honours, and their clock
// (physics time).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/curve.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/color_anim.h"
#include "game/effects/euler_anim.h"
#include "game/effects/position_anim.h"
#include "game/effects/scale_anim0.h"
#include "support/game_test.h"

namespace {

using engine::Curve;
using engine::CurveWrap;
using engine::Object;
using engine::Vec3;

// Frames of this length keep frame and physics time in step, so the tests can name exact moments.
constexpr double kStep = 0.02;  // one physics step per frame

// Tests name moments in physics time measured from the start of the test, not from the last call,
// so a tween's own time is that moment less its Play() time and its delay.
class TweenTest : public testing_support::GameTest {
protected:
    // Steps frames of one physics step each until physics time reaches `time` (a multiple of the
    // step, so that it lands there exactly).
    void StepPhysicsTo(double time) {
        // The small slack absorbs rounding in the summed steps. Without it, a clock a hair below
        // the target would run one step too many. A time already reached steps nothing.
        while (engine::Time::PhysicsTime() < time - 1e-6) {
            Step(1, kStep);
        }
    }
    static Object& Make(const char* name) { return engine::World::Get().CreateObject(name); }
    // From 0 to 1 in a straight line over the first second.
    static Curve Rising(CurveWrap after = CurveWrap::Clamp) {
        // The arguments are time and value of the first key, then of the last, so within the first
        // second the value equals the time. What follows the last key is set by the wrap mode.
        Curve curve = Curve::Linear(0, 0, 1, 1);
        curve.SetPostWrap(after);
        return curve;
    }
    static Vec3 Scale(const Object& o) { return o.GetTransform().LocalScale(); }
};

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// The same turn: both rotations move the three axes to the same places.
void ExpectSameTurn(engine::Quat actual, engine::Quat expected) {
    // Compares what the rotations do instead of their components, because a quaternion and its
    // negative are the same turn.
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
        ExpectNear(actual * axis, expected * axis);
    }
}

// Adds a tween that is set up but not started. Scale is the curve's value times 3 after a delay of
// 0.5 s, on x and y only; callers play it or change the fields first.
inkhold::ScaleAnim0& ScaleTween(Object& o, Curve curve) {
    auto* tween = o.AddComponent<inkhold::ScaleAnim0>();
    tween->Curve = std::move(curve);
    tween->ScaleScale = {3, 3, 3};
    tween->DelayTime = 0.5f;
    tween->DoX = tween->DoY = true;
    return *tween;
}

TEST_F(TweenTest, AScaleTweenWaitsForItsDelayThenFollowsItsCurve) {
    Object& text = Make("CountDownTxt");
    ScaleTween(text, Rising()).Play();
    StepPhysicsTo(0.4);
    // Still inside the delay, the object keeps its own scale instead of jumping to the curve's
    // first value, which is 0.
    ExpectNear(Scale(text), {1, 1, 1});
    StepPhysicsTo(1.0);
    // 1.0 less the delay of 0.5 is 0.5 on the curve, and 0.5 * 3 = 1.5.
    ExpectNear(Scale(text), {1.5f, 1.5f, 1});  // half-way, the z axis not driven
    StepPhysicsTo(2.0);
    ExpectNear(Scale(text), {3, 3, 1});  // past the last key the curve holds
    StepPhysicsTo(2.5);
    ExpectNear(Scale(text), {3, 3, 1});
}

TEST_F(TweenTest, PlayingAgainStartsOverAfterTheDelay) {
    Object& text = Make("CountDownTxt");
    inkhold::ScaleAnim0& tween = ScaleTween(text, Rising());
    tween.Play();
    StepPhysicsTo(1.0);
    // The second start at 1.0 puts off the curve until 1.5.
    tween.Play();
    StepPhysicsTo(1.4);
    ExpectNear(Scale(text), {1.5f, 1.5f, 1});  // still in the new delay: left where it was
    StepPhysicsTo(1.8);
    // 1.8 is 0.3 s past the new delay, so 0.3 * 3 = 0.9. Had the first run gone on, the curve
    // would have ended and the scale would be 3.
    ExpectNear(Scale(text), {0.9f, 0.9f, 1});
}

struct WrapCase {
    const char* name;
    CurveWrap after;
    // At 1.3 the clamped curve holds 1, giving 3; the loop is back at 0.3, giving 0.9; the
    // ping-pong has turned round and come down to 0.7, giving 2.1.
    float expected;  // the scale 1.3 s past the delay: the curve's value there times 3
};

class TweenWrapTest : public TweenTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(TweenWrapTest, TheCurveDecidesWhatFollowsItsLastKey) {
    Object& text = Make("Text");
    ScaleTween(text, Rising(GetParam().after)).Play();
    // The delay of 0.5 s plus 1.3 s on the curve.
    StepPhysicsTo(1.8);
    EXPECT_NEAR(Scale(text).x, GetParam().expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Wraps, TweenWrapTest,
                         testing::Values(WrapCase{"Once", CurveWrap::Clamp, 3},
                                         WrapCase{"Loop", CurveWrap::Loop, 0.9f},
                                         WrapCase{"PingPong", CurveWrap::PingPong, 2.1f}),
                         [](const testing::TestParamInfo<WrapCase>& info) {
                             // Names each case in the test output; gtest needs these names to be
                             // unique and free of spaces.
                             return info.param.name;
                         });

TEST_F(TweenTest, TweensRunOnPhysicsTime) {
    Object& text = Make("Text");
    ScaleTween(text, Rising()).Play();
    StepPhysicsTo(1.0);
    engine::Time::SetTimeScale(0);  // real time goes on, physics time stands
    // 30 frames are 0.6 s of real time. A tween on that clock would be past its last key with a
    // scale of 3, not still at 1.5.
    Step(30, kStep);
    ExpectNear(Scale(text), {1.5f, 1.5f, 1});
    // The second half needs physics steps again, so the scale is restored before the new tween
    // starts.
    engine::Time::SetTimeScale(1);

    // Frame ticks see the time move only in frames where a physics step ran.
    Object& fade = Make("Fade");
    fade.AddComponent<engine::Image>()->color = {1, 1, 1, 0};
    auto* color = fade.AddComponent<inkhold::ColorAnim>();
    color->Curve = Rising();
    color->DoA = true;
    color->Play();
    const double start = engine::Time::PhysicsTime();
    // Half a physics step: a frame passes but physics time doesn't move, so the opacity stays at
    // the curve's start. The second half-step completes one.
    Step(1, 0.01);  // no physics step yet
    EXPECT_EQ(fade.GetComponent<engine::Image>()->color.a, 0);
    Step(1, 0.01);
    const float afterStep = fade.GetComponent<engine::Image>()->color.a;
    // The curve rises by 1 per second from Play(), so the opacity equals the physics time passed
    // since then.
    EXPECT_NEAR(afterStep, engine::Time::PhysicsTime() - start, kTolerance);
    EXPECT_GT(afterStep, 0);
    Step(1, 0.01);
    // Exact equality, as the tween reads the same time again and must produce the same value.
    EXPECT_EQ(fade.GetComponent<engine::Image>()->color.a, afterStep);
}

TEST_F(TweenTest, APositionTweenMovesTheUiRectangleOnlyWhilePlaying) {
    Object& reward = Make("Reward");
    auto* rect = reward.AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {10, 20};
    auto* tween = reward.AddComponent<inkhold::PositionAnim>();
    tween->Curve = Rising();
    tween->PosScale = {100, 100, 100};
    tween->DoX = true;
    tween->Offset = {5, 0, 0};
    StepPhysicsTo(0.5);
    // The offset isn't applied either before the first Play().
    EXPECT_EQ(rect->anchoredPosition, (engine::Vec2{10, 20}));  // never played: stands still

    tween->Play();
    StepPhysicsTo(1.0);
    // 0.5 * 100 + 5 = 55. The starting x of 10 isn't added: curve and offset replace the position
    // on a driven axis.
    EXPECT_NEAR(rect->anchoredPosition.x, 0.5f * 100 + 5, kTolerance);
    EXPECT_EQ(rect->anchoredPosition.y, 20);
    tween->Stop();
    StepPhysicsTo(1.3);
    // Had the tween gone on, 0.8 on the curve would have given 85.
    EXPECT_NEAR(rect->anchoredPosition.x, 55, kTolerance);  // frozen where it was
}

TEST_F(TweenTest, APositionTweenOutsideTheUiMovesTheLocalPosition) {
    Object& arrow = Make("Arrow");
    arrow.GetTransform().SetLocalPosition({1, 2, 3});
    auto* tween = arrow.AddComponent<inkhold::PositionAnim>();
    // The default is to drive a UI rectangle, which this object doesn't have.
    tween->UI = false;
    tween->Curve = Rising();
    tween->PosScale = {1, 1, 10};
    tween->DoZ = true;
    tween->Play();
    StepPhysicsTo(0.5);
    // Half of 10 is 5, which replaces the old z of 3; x and y aren't flagged and keep their
    // values.
    ExpectNear(arrow.GetTransform().LocalPosition(), {1, 2, 5});
}

TEST_F(TweenTest, AColourTweenDrivesItsChannelsFromTheStartOfTheGameAndIgnoresStop) {
    Object& text = Make("Reward");
    auto* image = text.AddComponent<engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    auto* tween = text.AddComponent<inkhold::ColorAnim>();
    // A falling curve, so opacity is 1 less the time.
    tween->Curve = Curve::Linear(0, 1, 1, 0);
    tween->DoA = tween->DoG = true;
    // Play() is deliberately not called: the curve is followed from time 0 all the same.
    StepPhysicsTo(0.5);
    EXPECT_NEAR(image->color.a, 0.5f, kTolerance);
    EXPECT_NEAR(image->color.g, 0.5f, kTolerance);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(image->color.b, 0.6f);
    tween->Stop();
    StepPhysicsTo(0.8);
    // 1 - 0.8 = 0.2. If Stop() held the tween, the opacity would still be 0.5.
    EXPECT_NEAR(image->color.a, 0.2f, kTolerance);
}

TEST_F(TweenTest, ATurnTweenTurnsTheFlaggedAxisHalfRoundAndKeepsTheOthers) {
    Object& coin = Make("Coin");
    coin.GetTransform().SetLocalEulerAngles({0, 30, 0});
    auto* tween = coin.AddComponent<inkhold::EulerAnim>();
    tween->Curve = Rising();
    tween->DoX = true;
    tween->Play();
    StepPhysicsTo(0.5);
    // The angle is the curve's value times EulerScale, left at its default of 180: 0.5 gives 90
    // degrees on x, and the end of the curve gives 180.
    ExpectSameTurn(coin.GetTransform().LocalRotation(), engine::Quat::Euler({90, 30, 0}));
    StepPhysicsTo(1.5);  // many ticks at the end value: no drift of the other axes
    ExpectSameTurn(coin.GetTransform().LocalRotation(), engine::Quat::Euler({180, 30, 0}));
}

TEST_F(TweenTest, PlayOnAwakeStartsWhenTheObjectIsEnabled) {
    Object& text = Make("Text");
    // Inactive while the components are added and configured, so PlayOnAwake is already set when
    // the object is first enabled.
    text.SetActive(false);
    inkhold::ScaleAnim0& scale = ScaleTween(text, Rising());
    scale.PlayOnAwake = true;
    scale.DelayTime = 0;
    auto* move = text.AddComponent<inkhold::PositionAnim>();
    move->UI = false;
    move->Curve = Rising();
    move->DoX = true;
    move->PlayOnAwake = true;
    // A second passes while disabled. A tween counting from its creation would be at the end of
    // its curve once enabled.
    StepPhysicsTo(1.0);
    text.SetActive(true);
    StepPhysicsTo(1.5);
    // Enabled at 1.0 with no delay, the tween is 0.5 s in: 0.5 * 3 = 1.5.
    EXPECT_NEAR(Scale(text).x, 1.5f, kTolerance);
    EXPECT_TRUE(move->IsPlaying());
    EXPECT_NEAR(text.GetTransform().LocalPosition().x, 0.5f, kTolerance);
}

TEST_F(TweenTest, ATweenWithoutWhatItDrivesSaysSoOnce) {
    Object& text = Make("Text");
    text.AddComponent<inkhold::ColorAnim>()->Curve = Rising();
    // PositionAnim has to be played before it looks for its rectangle, while ColorAnim runs
    // without a start. The object has neither an image nor a rectangle.
    text.AddComponent<inkhold::PositionAnim>()->Play();
    // 25 physics steps, so an error on each tick would be counted many times over.
    StepPhysicsTo(0.5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ColorAnim on \"Text\": no UI graphic"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PositionAnim on \"Text\": no UI rectangle"), 1);
}

TEST_F(TweenTest, TemplatesSetTheTweensByFieldName) {
    // Curves are given in both accepted forms: an object with [time, value] keys and a wrap mode,
    // or a bare number for a constant. Flags left out are expected to stay false.
    auto doc = engine::json::Document::Parse(R"({
      "name": "Reward",
      "components": [
        {"type": "RectTransform"},
        {"type": "Image"},
        {"type": "ScaleAnim0", "Curve": {"keys": [[0, 0], [1, 1]], "postWrap": "Loop"},
         "PlayOnAwake": true, "ScaleScale": [2, 2, 2], "DelayTime": 0.5, "DoX": true},
        {"type": "PositionAnim", "Curve": 1, "PosScale": [4, 4, 4], "UI": false,
         "Offset": [0, 1, 0], "DoY": true, "DoZ": true},
        {"type": "ColorAnim", "Curve": 0.5, "DelayTime": 0.25, "DoR": true, "DoB": true},
        {"type": "EulerAnim", "Curve": 1, "EulerScale": [90, 45, 10], "DoY": true}
      ]})",
                                             "Reward.json");
    // The fields are read from an instance, not from the prototype, so they must survive both
    // loading and copying.
    std::unique_ptr<Object> prototype = engine::BuildTemplate(doc.Root(), "Reward.json");
    Object& reward = engine::Instantiate(*prototype);

    auto* scale = reward.GetComponent<inkhold::ScaleAnim0>();
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(scale->PlayOnAwake);
    EXPECT_EQ(scale->Curve.PostWrap(), CurveWrap::Loop);
    EXPECT_EQ(scale->Curve.Keys().size(), 2u);
    EXPECT_EQ(scale->ScaleScale, (Vec3{2, 2, 2}));
    EXPECT_FLOAT_EQ(scale->DelayTime, 0.5f);
    EXPECT_TRUE(scale->DoX && !scale->DoY && !scale->DoZ);

    auto* move = reward.GetComponent<inkhold::PositionAnim>();
    EXPECT_FALSE(move->UI);
    EXPECT_EQ(move->PosScale, (Vec3{4, 4, 4}));
    EXPECT_EQ(move->Offset, (Vec3{0, 1, 0}));
    EXPECT_TRUE(!move->DoX && move->DoY && move->DoZ);

    auto* color = reward.GetComponent<inkhold::ColorAnim>();
    // Evaluated far from time 0 to show that a bare number gives the same value there.
    EXPECT_FLOAT_EQ(color->Curve.Evaluate(3), 0.5f);
    EXPECT_FLOAT_EQ(color->DelayTime, 0.25f);
    EXPECT_TRUE(color->DoR && !color->DoG && color->DoB && !color->DoA);

    auto* turn = reward.GetComponent<inkhold::EulerAnim>();
    EXPECT_EQ(turn->EulerScale, (Vec3{90, 45, 10}));
    EXPECT_TRUE(!turn->DoX && turn->DoY && !turn->DoZ);

    // Defaults where the template says nothing.
    EXPECT_EQ(inkhold::EulerAnim().EulerScale, (Vec3{180, 180, 180}));
    // Matters for templates that leave the field out: such a tween drives a UI rectangle, so one
    // on a plain object must set it to false.
    EXPECT_TRUE(inkhold::PositionAnim().UI);
    EXPECT_FALSE(inkhold::ColorAnim().PlayOnAwake);
}

}  // namespace
