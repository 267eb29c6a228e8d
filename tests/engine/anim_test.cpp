// Animation controllers and value curves: states chosen by the integer parameter, clips that
// loop or hold, events raised once per pass that reach published methods, controller files and
// their errors, and curves evaluated at and between keys and outside them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim_controller.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/curve.h"
#include "engine/anim/curve_field.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/validate.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/template_loader.h"
#include "engine/time/clock.h"
#include "support/engine_test.h"

namespace {

using engine::Animator;
using engine::Curve;
using engine::CurveWrap;
using engine::World;

// A frame length that adds up without rounding, so that event frames are exact.
constexpr double kTick = 0.0625;

// Receives the controller's events.
class Fighter : public engine::Behaviour {
    ENGINE_COMPONENT(Fighter)
    std::vector<double> attacks;  // game time of each blow
    std::vector<std::string> marks;
    int switchOnAttack = -1;  // a state to switch to from inside the attack event

    // Notes the blow before switching, so it is counted even when the switch ends the clip.
    // SetInteger takes effect at once, which means the state changes while the animator is still
    // raising this clip's events.
    void OnAnimAttack() {
        attacks.push_back(engine::Time::GameTime());
        if (switchOnAttack >= 0) {
            Owner().GetComponent<Animator>()->SetInteger("animation", switchOnAttack);
        }
    }
    void Mark(std::string text) { marks.push_back(std::move(text)); }
    // The names in the table are what the "method" texts in kController are matched against, so
    // they must agree. The table is static: built on the first call and shared by all fighters,
    // holding member pointers and no instance.
    const engine::MethodTable* Methods() const override {
        static const engine::MethodTable table = engine::MethodTable()
                                                     .Add("OnAnimAttack", &Fighter::OnAnimAttack)
                                                     .Add("Mark", &Fighter::Mark);
        return &table;
    }
};

// A component with a curve field, for templates.
class Fader : public engine::Behaviour {
    // Registered with the key "alpha" in AnimTest::SetUp, which is what lets a template fill the
    // curve.
    ENGINE_COMPONENT(Fader)
    Curve alpha;
};

// Each state covers one rule. State 0 has an event at the very start, state 1 has none, state 2
// has two at the same time to fix their order, state 3 holds its end and has an event exactly
// there, and state 4 has a speed of its own. The tests' numbers are worked out from these lengths
// and times.
constexpr const char* kController = R"({
  "parameter": "animation",
  "states": {
    "0": {"clip": "Idle", "length": 1, "events": [{"time": 0, "method": "Mark", "arg": "idle"}]},
    "1": {"clip": "Move", "length": 0.5},
    "2": {"clip": "Attack", "length": 1, "events": [
            {"time": 0.5, "method": "OnAnimAttack"},
            {"time": 0.5, "method": "Mark", "arg": "after the blow"}]},
    "3": {"clip": "Death", "length": 0.75, "loop": false,
          "events": [{"time": 0.75, "method": "Mark", "arg": "dead"}]},
    "4": {"clip": "Taunt", "length": 2, "speed": 2}
  }
})";

// Gives each test the animation system, the two test components and a way to make units. Tests set
// the integer parameter, advance with Step, and then read the animator's state or what the fighter
// recorded.
class AnimTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Animation::Install();
        EngineTest::SetUp();
        auto& registry = engine::ComponentRegistry::Get();
        registry.Register<Fighter>();
        registry.Register<Fader>().Field("alpha", &Fader::alpha);
    }

    // A unit with a fighter and an animator playing the test controller.
    Animator& MakeUnit(const char* name = "Unit") {
        // The animator's path leaves out the leading "Resources/" and the ".anim.json" ending of
        // the file written here. The path is only stored at this point; the state is chosen by a
        // later SetInteger or advance.
        WriteAsset("Resources/Unit/Anim/Test.anim.json", kController);
        engine::Object& unit = World::Get().CreateObject(name);
        fighter = unit.AddComponent<Fighter>();
        auto* animator = unit.AddComponent<Animator>();
        animator->controller = "Unit/Anim/Test";
        return *animator;
    }

    // The fighter of the unit made last: each MakeUnit overwrites it, so a test with several units
    // sees only the newest one's records.
    Fighter* fighter = nullptr;
};

// At speed s the event at clip time 0.5 is due after 0.5 / s seconds and then every 1 / s seconds,
// the clip being 1 s long.
TEST_F(AnimTest, AttackEventReachesThePublishedMethodOncePerPassAtItsTime) {
    struct Case {
        float animatorSpeed;
        std::vector<double> blows;  // game times of the blows in the first 3 s
    };
    // At speed 2 that is 0.25 and then every 0.5 s. At speed 0.5 the second blow is due at 3.0,
    // exactly the last of the 48 frames (48 x 0.0625 = 3), and still counts.
    const Case cases[] = {
        {1, {0.5, 1.5, 2.5}},
        {2, {0.25, 0.75, 1.25, 1.75, 2.25, 2.75}},
        {0.5, {1.0, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.animatorSpeed);
        // The expected times are game times counted from 0, so each case needs the clock and the
        // world started over. The unit is made after this for the same reason.
        engine::Runtime::ResetAll();
        Animator& animator = MakeUnit();
        animator.speed = c.animatorSpeed;
        animator.SetInteger("animation", 2);
        Step(48, kTick);
        EXPECT_EQ(fighter->attacks, c.blows);
        // One "after the blow" for each blow. No "idle" is among them, because the parameter was
        // set before the first step and state 0 never played.
        EXPECT_EQ(fighter->marks.size(), c.blows.size());
    }
}

TEST_F(AnimTest, EventsFireAtClipStartEachLoopAndOnceForAHeldClip) {
    Animator& animator = MakeUnit();
    Step(40, kTick);  // 2.5 s of the looping idle, which starts with the animator
    // The event at clip time 0 is due at 0, 1 and 2 s; the next would be at 3 s, past the 2.5 s
    // played.
    EXPECT_EQ(fighter->marks, (std::vector<std::string>{"idle", "idle", "idle"}));

    // Drops the idle marks, so that what follows comes from the held clip alone.
    fighter->marks.clear();
    animator.SetInteger("animation", 3);
    Step(11, kTick);  // 0.6875 s: short of the end
    EXPECT_TRUE(fighter->marks.empty());
    // The twelfth tick reaches 0.75 s, the full length, and an event placed right on the end of a
    // held clip is raised there.
    Step(1, kTick);
    EXPECT_EQ(fighter->marks, (std::vector<std::string>{"dead"}));
    // Three seconds more, four times the clip's length, must not raise it again.
    Step(48, kTick);
    EXPECT_EQ(fighter->marks, (std::vector<std::string>{"dead"}));
    // The held clip stays on its last pose.
    ASSERT_NE(animator.CurrentState(), nullptr);
    EXPECT_EQ(animator.CurrentState()->clip, "Death");
    // A held clip's state time stops at its length, so the normalized time is 0.75 / 0.75 = 1.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1);
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.75f);
}

TEST_F(AnimTest, ChangingTheParameterRestartsTheClipAndTheSameValueDoesNot) {
    Animator& animator = MakeUnit();
    animator.SetInteger("animation", 1);
    Step(3, kTick);
    // 3 x 0.0625 = 0.1875 s, which is 0.375 of the 0.5 s clip.
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.1875f);
    animator.SetInteger("animation", 1);
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.1875f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.375f);

    animator.SetInteger("animation", 2);  // at once, not at the next frame
    EXPECT_EQ(animator.CurrentState()->clip, "Attack");
    EXPECT_EQ(animator.GetInteger("animation"), 2);
    EXPECT_FLOAT_EQ(animator.StateTime(), 0);
    Step(12, kTick);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.75f);
    // Away and back within one frame still counts as a change: the clip had reached 0.75 s and
    // begins again from 0.
    animator.SetInteger("animation", 1);
    animator.SetInteger("animation", 2);
    EXPECT_FLOAT_EQ(animator.StateTime(), 0);
    Step(12, kTick);
    EXPECT_EQ(fighter->attacks.size(), 2u);  // the restarted clip struck again

    // Looping clips wrap their normalized time; state and animator speeds multiply.
    animator.SetInteger("animation", 4);
    // Set after the state was chosen; a new speed applies from the next advance and does not
    // restart the clip.
    animator.speed = 0.5f;
    Step(24, kTick);  // 1.5 s at 2 x 0.5
    EXPECT_FLOAT_EQ(animator.StateTime(), 1.5f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.75f);
    // One second more gives 2.5 s. The state time keeps growing over the passes, unlike a held
    // clip's, and only the normalized time wraps: (2.5 - 2) / 2 = 0.25.
    Step(16, kTick);
    EXPECT_FLOAT_EQ(animator.StateTime(), 2.5f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
}

// A written path is taken up at the next advance: a new one loads its controller and starts the
// state of the current value, the same one again restarts nothing, and a copy of the animator
// plays the copied path.
TEST_F(AnimTest, ANewControllerPathTakesOverAndTheSamePathChangesNothing) {
    // Knows only state 1, with another clip name and length, so the tests can tell which
    // controller is playing.
    WriteAsset("Resources/Unit/Anim/Other.anim.json",
               R"({"parameter": "animation", "states": {"1": {"clip": "Walk", "length": 2}}})");
    Animator& animator = MakeUnit();
    animator.SetInteger("animation", 1);
    Step(3, kTick);
    EXPECT_EQ(animator.CurrentState()->clip, "Move");
    animator.controller = "Unit/Anim/Other";
    // Two ticks give 0.125 s: the 0.1875 s spent in the old controller's clip is not carried over.
    Step(2, kTick);
    ASSERT_NE(animator.CurrentState(), nullptr);
    EXPECT_EQ(animator.CurrentState()->clip, "Walk");
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.125f);
    // A separate string with equal text, so it is the text that decides whether the path is new.
    // The state time runs on from 0.125 to 0.25.
    animator.controller = std::string("Unit/Anim/Other");
    Step(2, kTick);
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.25f);

    // A copy starts from parameter 0, which the other controller has no state for.
    Animator& copy = *engine::Instantiate(animator.Owner()).GetComponent<Animator>();
    // Needs no step: SetInteger chooses the state at once, also on an animator that has not yet
    // advanced.
    copy.SetInteger("animation", 1);
    ASSERT_NE(copy.CurrentState(), nullptr);
    EXPECT_EQ(copy.CurrentState()->clip, "Walk");
    // Only the original is given another path. Its parameter is still 1, which is "Move" in the
    // test controller, while the copy keeps its own path and clip.
    animator.controller = "Unit/Anim/Test";
    Step(1, kTick);
    EXPECT_EQ(animator.CurrentState()->clip, "Move");
    EXPECT_EQ(copy.CurrentState()->clip, "Walk");
}

TEST_F(AnimTest, AnEventThatSwitchesTheStateEndsTheOldClipsEvents) {
    Animator& animator = MakeUnit();
    fighter->switchOnAttack = 3;
    animator.SetInteger("animation", 2);
    // The eighth tick reaches 0.5 s, where both events of state 2 are due. The first one switches
    // to state 3, and the second belongs to a clip that is no longer playing.
    Step(8, kTick);
    EXPECT_EQ(fighter->attacks.size(), 1u);
    EXPECT_EQ(animator.CurrentState()->clip, "Death");
    // 1.25 s, well past the 0.75 s end of the held clip, so its own event is raised as usual.
    Step(20, kTick);
    EXPECT_EQ(fighter->marks, (std::vector<std::string>{"dead"}));  // not "after the blow"
}

// Each way of standing still lasts 20 ticks, or 1.25 s, from clip time 0.25. If any of them let
// the animator advance, it would pass the event at 0.5 and record a blow. The state time must also
// survive being disabled and deactivated.
TEST_F(AnimTest, PausedInactiveAndDisabledAnimatorsStandStill) {
    Animator& animator = MakeUnit();
    animator.SetInteger("animation", 2);
    Step(4, kTick);
    engine::Time::SetTimeScale(0);
    Step(20, kTick);
    engine::Time::SetTimeScale(1);
    animator.SetEnabled(false);
    Step(20, kTick);
    animator.SetEnabled(true);
    animator.Owner().SetActive(false);
    Step(20, kTick);
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.25f);
    EXPECT_TRUE(fighter->attacks.empty());
}

// Animators are removed from between and after others, once with their object and once as a
// component alone. The others must neither miss a tick nor take one twice.
TEST_F(AnimTest, AnimatorsOnTheirWayOutStandStillAndTheRestKeepAdvancing) {
    Animator& first = MakeUnit("first");
    Animator& leaving = MakeUnit("leaving");
    Animator& last = MakeUnit("last");
    Animator* animators[] = {&first, &leaving, &last};
    for (Animator* animator : animators) {
        animator->SetInteger("animation", 2);
    }
    Step(2, kTick);
    // Seen from a late tick, after the animation step of the frame in which the object goes.
    struct Probe : engine::Behaviour {
        // The reference gives null once the animator is gone; the probe then keeps the last value
        // it read.
        ENGINE_COMPONENT(Probe)
        engine::Ref<Animator> watched;
        float stateTime = -1;
        void LateFrameTick() override {
            if (Animator* animator = watched.get()) {
                stateTime = animator->StateTime();
            }
        }
    };
    auto* probe = World::Get().CreateObject("probe").AddComponent<Probe>();
    probe->watched = &leaving;
    Step(1, kTick);
    // Two ticks before the probe was made and one since. The late tick already sees this frame's
    // advance.
    EXPECT_FLOAT_EQ(probe->stateTime, 3 * kTick);

    leaving.Owner().Destroy();
    Step(1, kTick);
    // A reading of 4 ticks would mean the animator advanced in the frame it was leaving.
    EXPECT_FLOAT_EQ(probe->stateTime, 3 * kTick);
    EXPECT_FALSE(probe->watched.alive());
    // Here the component itself is destroyed, not its object.
    last.Destroy();
    Step(3, kTick);
    // 2 + 1 + 1 + 3 ticks, one for each frame so far, through both removals.
    EXPECT_FLOAT_EQ(first.StateTime(), 7 * kTick);
    // An animator added after the removals advances from its first frame, and the older one is not
    // disturbed: 7 + 2 = 9 and 2 ticks.
    Animator& newcomer = MakeUnit("newcomer");
    newcomer.SetInteger("animation", 2);
    Step(2, kTick);
    EXPECT_FLOAT_EQ(first.StateTime(), 9 * kTick);
    EXPECT_FLOAT_EQ(newcomer.StateTime(), 2 * kTick);
}

TEST_F(AnimTest, AuthoringMistakesAreLoggedWithTheControllerFile) {
    Animator& animator = MakeUnit();
    // A value without a state leaves the animator with no current state, instead of going on with
    // the previous one.
    animator.SetInteger("animation", 9);
    EXPECT_EQ(animator.CurrentState(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Test.anim.json: no state for animation = 9"), 1);
    // The controller reads the parameter named "animation"; setting any other name is reported.
    animator.SetInteger("anim", 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no parameter \"anim\""), 1);

    engine::Object& lone = World::Get().CreateObject("Lone");  // nobody publishes OnAnimAttack
    auto* lonely = lone.AddComponent<Animator>();
    lonely->controller = "Unit/Anim/Test";
    lonely->SetInteger("animation", 2);
    // Eight ticks bring the clip to 0.5 s, where its event looks for a method nobody has.
    Step(8, kTick);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "event \"OnAnimAttack\" of state 2"), 1);

    // Three animators over two frames share one missing path, and it is reported once: the report
    // goes by path, not by animator or frame.
    for (int i = 0; i < 3; ++i) {
        auto* missing = World::Get().CreateObject("Ghost").AddComponent<Animator>();
        missing->controller = "Unit/Anim/Nowhere";
    }
    Step(2, kTick);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Unit/Anim/Nowhere\" not found"), 1);
}

// The built object is owned by the test and never stepped; only the values read into its fields
// are checked.
TEST_F(AnimTest, AnimatorFieldsComeFromTemplates) {
    engine::json::Document doc = engine::json::Document::Parse(
        R"({"components": [{"type": "Animator", "controller": "Unit/Anim/Melee", "speed": 1.5}]})",
        "Knight.json");
    std::unique_ptr<engine::Object> knight = engine::BuildTemplate(doc.Root(), "Knight.json");
    const auto* animator = knight->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller.Text(), "Unit/Anim/Melee");
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);
}

// Writes no controller of its own, so it checks the content that comes with the game.
TEST_F(AnimTest, ShippedMeleeControllerIsValid) {
    EXPECT_THAT(engine::AnimControllers::CheckAll(), testing::IsEmpty());
    const engine::AnimController* melee = engine::AnimControllers::Load("Unit/Anim/Melee");
    ASSERT_NE(melee, nullptr);
    EXPECT_EQ(melee->parameter, "animation");
    for (int value = 0; value <= 3; ++value) {
        EXPECT_NE(melee->Find(value), nullptr) << value;
    }
    // Fatal on failure, because the next line indexes the first event.
    ASSERT_EQ(melee->Find(2)->events.size(), 1u);
    EXPECT_EQ(melee->Find(2)->events[0].method, "OnAnimAttack");
    EXPECT_FALSE(melee->Find(3)->loop);
}

// A faulty controller text, the place the error must name (a path into the JSON) and a part of the
// explanation.
struct BadController {
    const char* text;
    const char* where;
    const char* what;
};

class BadControllerTest : public AnimTest, public testing::WithParamInterface<BadController> {};

TEST_P(BadControllerTest, ValidationNamesTheFileAndThePlace) {
    // A valid controller beside the faulty one: the single error expected below also shows that
    // this file raises none.
    WriteAsset("Resources/Unit/Anim/Good.anim.json", kController);
    WriteAsset("Resources/Unit/Anim/Bad.anim.json", GetParam().text);
    engine::Runtime::ValidationReport report =
        engine::Runtime::ValidateContent(engine::Resources::AssetsRoot());
    std::vector<std::string> errors;
    // Validation covers the whole content, so errors about other kinds of files are left out
    // before counting.
    for (const std::string& error : report.errors) {
        if (error.find(".anim.json") != std::string::npos) {
            errors.push_back(error);
        }
    }
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(report.errors);
    EXPECT_THAT(errors[0], testing::HasSubstr("Unit/Anim/Bad.anim.json"));
    EXPECT_THAT(errors[0], testing::HasSubstr(GetParam().where));
    EXPECT_THAT(errors[0], testing::HasSubstr(GetParam().what));

    // Loading it for play logs the same error, once, and gives no controller.
    EXPECT_EQ(engine::AnimControllers::Load("Unit/Anim/Bad"), nullptr);
    // The failure is remembered: the second load gives null again without a second line in the
    // log.
    EXPECT_EQ(engine::AnimControllers::Load("Unit/Anim/Bad"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Bad.anim.json"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, GetParam().where), 1);
}

// Each row breaks one rule. The first event lies at 1.5 in a clip of length 1. "0" and "00" are
// different JSON members but the same integer, so the second is refused. The last text is cut off,
// so the parser fails before there is any path to name and the error gives a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    testing::Values(
        BadController{R"({"states": {"2": {"clip": "Attack", "length": 1,
                         "events": [{"time": 1.5, "method": "OnAnimAttack"}]}}})",
                      "/states/2/events/0/time", "within the clip"},
        BadController{R"({"states": {"2": {"clip": "Attack", "length": 1,
                         "events": [{"time": 0.5, "method": ""}]}}})",
                      "/states/2/events/0/method", "empty"},
        BadController{R"({"states": {"2": {"clip": "Attack", "length": 1,
                         "events": [{"time": 0.5, "method": "Hit", "arg": [1]}]}}})",
                      "/states/2/events/0/arg", "a number or a text"},
        BadController{R"({"states": {"run": {"clip": "Run", "length": 1}}})", "/states/run",
                      "integer"},
        BadController{R"({"states": {"0": {"clip": "Idle", "length": 1},
                                     "00": {"clip": "Idle", "length": 1}}})",
                      "/states/00", "a second state for the value 0"},
        BadController{R"({"states": {"0": {"clip": "Idle"}}})", "/states/0", "\"length\""},
        BadController{R"({"states": {"0": {"clip": "Idle", "length": 0}}})", "/states/0/length",
                      "longer than 0"},
        BadController{R"({"states": {"0": {"clip": "Idle", "length": 1, "lop": false}}})",
                      "/states/0/lop", "unknown member"},
        BadController{R"({"states": {"0": {"clip": "Idle", "length": 1, "speed": -1}}})",
                      "/states/0/speed", "negative"},
        BadController{R"({"parameter": 3, "states": {}})", "/parameter", "expected a name"},
        BadController{R"({"parameter": "animation"})", "", "needs \"states\""},
        BadController{R"({"states": {)", "line", ""}));

// [SECTION] Curves

struct CurvePoint {
    // Shown when the case fails, as a curve does not explain itself in the output.
    const char* name;
    Curve curve;
    float time;
    float value;
};

// Works on its own copy of the curve, so the one passed in keeps its wrap modes.
Curve looping(Curve c, CurveWrap pre, CurveWrap post) {
    c.SetPreWrap(pre);
    c.SetPostWrap(post);
    return c;
}

class CurveTest : public testing::TestWithParam<CurvePoint> {};

TEST_P(CurveTest, Evaluates) {
    EXPECT_NEAR(GetParam().curve.Evaluate(GetParam().time), GetParam().value, 1e-5)
        << GetParam().name << " at " << GetParam().time;
}

// Linear takes the first time and value, then the last: a slope of 2, so 0.5 gives 1.
const Curve kRamp = Curve::Linear(0, 0, 2, 4);
// Level at both ends, which makes it 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
const Curve kEase = Curve::EaseInOut(0, 0, 1, 1);
// Keys are time, value, tangent in and tangent out. Down from the top at 1.25 the curve is 1 -
// 0.15625 = 0.84375.
const Curve kHill({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
// Halfway, the slope adds 0.125 x 2 = 0.25 to the 0.5 of a level ease, giving 0.75.
const Curve kSteep({{0, 0, 0, 2}, {1, 1, 0, 0}});  // leaves the first key with slope 2
// Two keys share the time 1, which makes a jump: just before it the value is 0, and at 1 the later
// key wins with 5.
const Curve kStep({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
// The last key itself still gives 1; only times past it wrap, so 2 gives 0 and -0.25 gives 0.75.
const Curve kSaw = looping(Curve::Linear(0, 0, 1, 1), CurveWrap::Loop, CurveWrap::Loop);
const Curve kBounce = looping(Curve::Linear(0, 0, 1, 1), CurveWrap::PingPong, CurveWrap::PingPong);
// Its keys do not start at 0, so wrapping has to count from the first key: time 1 is one before
// it, lands on 3 and gives 15.
const Curve kLate = looping(Curve::Linear(2, 10, 4, 20), CurveWrap::Loop, CurveWrap::Clamp);

INSTANTIATE_TEST_SUITE_P(
    Table, CurveTest,
    testing::Values(
        CurvePoint{"empty", Curve(), 3, 0}, CurvePoint{"constant", Curve::Constant(3), -7, 3},
        CurvePoint{"ramp at first key", kRamp, 0, 0}, CurvePoint{"ramp between", kRamp, 0.5f, 1},
        CurvePoint{"ramp at last key", kRamp, 2, 4}, CurvePoint{"ramp clamps before", kRamp, -1, 0},
        CurvePoint{"ramp clamps after", kRamp, 5, 4}, CurvePoint{"ease middle", kEase, 0.5f, 0.5f},
        CurvePoint{"ease quarter", kEase, 0.25f, 0.15625f}, CurvePoint{"hill top", kHill, 1, 1},
        CurvePoint{"hill down", kHill, 1.5f, 0.5f},
        CurvePoint{"hill down quarter", kHill, 1.25f, 0.84375f},
        CurvePoint{"out tangent", kSteep, 0.5f, 0.75f},
        CurvePoint{"before the jump", kStep, 0.999f, 0}, CurvePoint{"at the jump", kStep, 1, 5},
        CurvePoint{"loop after", kSaw, 1.25f, 0.25f}, CurvePoint{"loop at last key", kSaw, 1, 1},
        CurvePoint{"loop one span on", kSaw, 2, 0}, CurvePoint{"loop far on", kSaw, 7.5f, 0.5f},
        CurvePoint{"loop before", kSaw, -0.25f, 0.75f},
        CurvePoint{"ping-pong back", kBounce, 1.25f, 0.75f},
        CurvePoint{"ping-pong at the start again", kBounce, 2, 0},
        CurvePoint{"ping-pong forward again", kBounce, 2.5f, 0.5f},
        CurvePoint{"ping-pong before", kBounce, -0.25f, 0.25f},
        CurvePoint{"late keys loop before", kLate, 1, 15},
        CurvePoint{"late keys clamp after", kLate, 9, 20}));

TEST_F(AnimTest, CurveFieldsReadFromTemplates) {
    engine::json::Document doc = engine::json::Document::Parse(R"({"components": [
        {"type": "Fader", "alpha": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]],
                                    "preWrap": "Clamp", "postWrap": "Loop"}},
        {"type": "Fader", "alpha": {"keys": [[0, 1], [2, 3, 1, 1]], "preWrap": "PingPong"}},
        {"type": "Fader", "alpha": 0.25}]})",
                                                               "Fade.json");
    std::unique_ptr<engine::Object> fade = engine::BuildTemplate(doc.Root(), "Fade.json");
    std::vector<Fader*> faders = fade->GetComponents<Fader>();
    ASSERT_EQ(faders.size(), 3u);
    // Two keys with zero tangents are the same curve as EaseInOut, and both wrap modes are read.
    EXPECT_EQ(faders[0]->alpha,
              looping(Curve::EaseInOut(0, 0, 1, 1), CurveWrap::Clamp, CurveWrap::Loop));
    // A key of two numbers gets zero tangents, and the wrap mode left out is Clamp.
    EXPECT_EQ(faders[1]->alpha,
              looping(Curve({{0, 1, 0, 0}, {2, 3, 1, 1}}), CurveWrap::PingPong, CurveWrap::Clamp));
    // A bare number stands for a constant curve.
    EXPECT_EQ(faders[2]->alpha, Curve::Constant(0.25f));

    struct Bad {
        const char* alpha;
        const char* where;
        const char* what;
    };
    // Each row has one mistake. A key has two numbers or four, so three are refused, and the place
    // goes down to the key or number at fault.
    const Bad cases[] = {
        {R"({"keys": [[1, 0], [0, 1]]})", "/alpha/keys/1", "time order"},
        {R"({"keys": [[0, 0, 1]]})", "/alpha/keys/0", "[time, value]"},
        {R"({"keys": [[0, "a"]]})", "/alpha/keys/0/1", "expected a number"},
        {R"({"keys": [], "postWrap": "Repeat"})", "/alpha/postWrap", "\"Repeat\""},
        {R"({"keys": [], "wrap": "Loop"})", "/alpha/wrap", "unknown curve member"},
        {R"({"preWrap": "Loop"})", "/alpha", "needs \"keys\""},
        {R"("fast")", "/alpha", "expected a curve"},
    };
    for (const Bad& c : cases) {
        // The case's text is pasted in as raw JSON, which is why the word in the last row carries
        // its own quotes.
        std::string text =
            std::string(R"({"components": [{"type": "Fader", "alpha": )") + c.alpha + "}]}";
        engine::json::Document bad = engine::json::Document::Parse(text, "Fade.json");
        try {
            engine::BuildTemplate(bad.Root(), "Fade.json");
            // Reached only when nothing was thrown, that is, when the faulty curve was accepted.
            ADD_FAILURE() << "accepted " << c.alpha;
        } catch (const engine::ContentError& e) {
            // The place begins with the component's position in the template, here 0, followed by
            // the path inside its curve field.
            EXPECT_THAT(e.what(),
                        testing::HasSubstr(std::string("Fade.json: /components/0") + c.where));
            EXPECT_THAT(e.what(), testing::HasSubstr(c.what));
        }
    }
}

}  // namespace
