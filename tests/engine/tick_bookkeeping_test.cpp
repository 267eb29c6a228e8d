// The bookkeeping that keeps a big frame cheap gives the same answers as asking the objects
// themselves: IsActiveAndEnabled() and GetsTicks() through every change of activity, the tick
// walks through switches made during a walk, skipped ticks, compaction and re-enabling, and the
// top-level shortcut of world placement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "support/engine_test.h"
#include "support/test_components.h"

namespace {

using engine::Behaviour;
using engine::Object;
using engine::Quat;
using engine::Vec3;
using engine::World;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Recorder;

// Drives behaviours through changes of activity and compares the world's cached answers and tick
// order with what the objects themselves imply. Components write their calls to a shared journal,
// which the tests clear just before the part they check and then compare entry by entry. Creation
// order sets the expected order within each walk. Frame lengths are chosen against the 0.02 s
// physics step, so that a physics tick falls only where a test allows for it.
class TickBookkeepingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::RegisterTestComponents();
        // The journal lives outside the fixture, so entries could otherwise carry over from an
        // earlier test.
        Journal().clear();
    }
    // The answer the cached flag must match.
    static bool activeAndEnabledByDefinition(const Behaviour& b) {
        return b.IsEnabled() && b.Owner().ActiveInHierarchy();
    }
};

// Turns other behaviours on the first time it ticks.
struct Opener : Behaviour {
    ENGINE_COMPONENT(Opener)
    std::vector<Behaviour*> targets;
    // Keeps later ticks from logging or enabling again. A test may set it back to false to arm the
    // opener once more.
    bool done = false;
    void FrameTick() override {
        if (!done) {
            done = true;
            Journal().push_back("opener.FrameTick");
            for (Behaviour* b : targets) {
                // Runs while the world is in the middle of its frame walk, which is the situation
                // the tests are after.
                b->SetEnabled(true);
            }
        }
    }
};

// Overrides only the physics and late ticks.
struct LateOnly : Behaviour {
    ENGINE_COMPONENT(LateOnly)
    void PhysicsTick() override { Journal().push_back("late.PhysicsTick"); }
    void LateFrameTick() override { Journal().push_back("late.LateFrameTick"); }
};

TEST_F(TickBookkeepingTest, IsActiveAndEnabledFollowsEveryChangeOfActivity) {
    auto prototype = Object::CreatePrototype("Squad");
    Object& hidden = prototype->CreatePrototypeChild("Hidden");
    // Made inactive before its component is added, so the flag has to be right from the moment of
    // adding and not only after a later change.
    hidden.SetActive(false);
    auto* onHidden = hidden.AddComponent<Recorder>("hidden");
    auto* onRoot = prototype->AddComponent<Recorder>("root");
    EXPECT_FALSE(onHidden->IsActiveAndEnabled());
    EXPECT_TRUE(onRoot->IsActiveAndEnabled());
    EXPECT_FALSE(onRoot->GetsTicks());  // templates never tick

    // The copies get their activity from the template and not from a SetActive call, so their
    // flags must be set up by instantiating.
    Object& squad = engine::Instantiate(*prototype);
    Object& copyOfHidden = *squad.GetTransform().Child(0);
    auto* copied = copyOfHidden.GetComponent<Recorder>();
    Object& parent = World::Get().CreateObject("parent");
    Object& child = World::Get().CreateObject("child");
    child.SetParent(&parent);
    auto* onChild = child.AddComponent<Recorder>("child");

    struct Case {
        const char* what;
        // A plain function pointer cannot hold captures, so the objects a change works on are
        // passed in.
        void (*change)(Object& copyOfHidden, Object& parent, Object& child);
        Behaviour* watched;
        bool expected;
    };
    // The cases run in order, each starting from the state the one before it left: the parent
    // switched off in the third is switched on again by the fourth, so they cannot be reordered
    // freely.
    const Case cases[] = {
        {"copy of an inactive template child", [](Object&, Object&, Object&) {}, copied, false},
        {"copy activated", [](Object& h, Object&, Object&) { h.SetActive(true); }, copied, true},
        {"parent deactivated", [](Object&, Object& p, Object&) { p.SetActive(false); }, onChild,
         false},
        {"parent activated", [](Object&, Object& p, Object&) { p.SetActive(true); }, onChild, true},
        {"disabled",
         [](Object&, Object&, Object& c) { c.GetComponent<Recorder>()->SetEnabled(false); },
         onChild, false},
        {"enabled",
         [](Object&, Object&, Object& c) { c.GetComponent<Recorder>()->SetEnabled(true); }, onChild,
         true},
        {"moved under an inactive object",
         [](Object& h, Object& p, Object& c) {
             h.SetActive(false);
             c.SetParent(&h);
             // With the old parent active, only the new parent can be what makes the child
             // inactive.
             p.SetActive(true);
         },
         onChild, false},
        {"moved back to the top level", [](Object&, Object&, Object& c) { c.SetParent(nullptr); },
         onChild, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(copyOfHidden, parent, child);
        EXPECT_EQ(c.watched->IsActiveAndEnabled(), c.expected);
        // The literal catches a wrong definition and the definition a stale flag. GetsTicks agrees
        // with both here because the watched behaviours belong to live world objects, unlike those
        // on the template.
        EXPECT_EQ(c.watched->IsActiveAndEnabled(), activeAndEnabledByDefinition(*c.watched));
        EXPECT_EQ(c.watched->GetsTicks(), c.expected);
    }

    // A behaviour added under an inactive object must start inactive and still be reached when the
    // object is switched on.
    parent.SetActive(false);
    auto* addedWhileInactive = parent.AddComponent<Recorder>("added");
    EXPECT_FALSE(addedWhileInactive->IsActiveAndEnabled());
    parent.SetActive(true);
    EXPECT_TRUE(addedWhileInactive->IsActiveAndEnabled());

    onChild->Destroy();
    // Destroying a component stops its ticks at once but leaves this flag as it was, so the flag
    // alone does not tell whether it still ticks.
    EXPECT_TRUE(onChild->IsActiveAndEnabled());
    EXPECT_FALSE(onChild->GetsTicks());
    parent.Destroy();
    EXPECT_FALSE(addedWhileInactive->GetsTicks());
}

TEST_F(TickBookkeepingTest, BehavioursSwitchedOnDuringAWalkTickOnlyWhenTheWalkHasNotPassedThem) {
    // The walk goes in creation order, which puts one target before the opener and one after it.
    auto* early = World::Get().CreateObject("early").AddComponent<Recorder>("early");
    auto* opener = World::Get().CreateObject("opener").AddComponent<Opener>();
    auto* later = World::Get().CreateObject("later").AddComponent<Recorder>("later");
    early->SetEnabled(false);
    later->SetEnabled(false);
    opener->targets = {early, later};
    Journal().clear();

    // The walk has already passed early, so in this frame it gets only its Enabled call, without
    // even a late tick. Later is still ahead and gets its first frame, frame tick and late tick.
    Step(1, 0.01);  // no physics step
    EXPECT_THAT(Journal(),
                ElementsAre("opener.FrameTick", "early.Enabled", "later.Enabled",
                            "later.FirstFrame", "later.FrameTick", "later.LateFrameTick"));
    Journal().clear();
    // The two frames add up to 0.015 s, still short of a physics step. The opener is done and logs
    // nothing.
    Step(1, 0.005);
    EXPECT_THAT(Journal(), ElementsAre("early.FirstFrame", "early.FrameTick", "later.FrameTick",
                                       "early.LateFrameTick", "later.LateFrameTick"));
}

TEST_F(TickBookkeepingTest, LongRunsOfIdleBehavioursAreSkippedWithoutMissingAnyTick) {
    // Ticking ones on both sides of boundaries of eight and at the very end, and one switched on
    // by the first behaviour of the walk.
    auto* opener = World::Get().CreateObject("opener").AddComponent<Opener>();
    // The opener is place 0 of the walk, so the numbers are places in it: 7 and 8, 15 and 16 lie
    // on either side of a multiple of eight, and 30 is the last of the 31.
    const std::vector<int> ticking = {7, 8, 15, 16, 30};
    const int switchedOn = 21;
    std::vector<Recorder*> recorders(31, nullptr);
    for (int place = 1; place <= 30; ++place) {
        const std::string label = "r" + std::to_string(place);
        recorders[place] = World::Get().CreateObject(label).AddComponent<Recorder>(label);
    }
    // Everything ticks once here, so first frames are over before most are switched off. The
    // opener spends its one turn on an empty target list, hence the reset of done below.
    Step(1, 0.01);
    for (int place = 1; place <= 30; ++place) {
        if (std::find(ticking.begin(), ticking.end(), place) == ticking.end()) {
            recorders[place]->SetEnabled(false);
        }
    }
    opener->done = false;
    opener->targets = {recorders[switchedOn]};
    auto frameTicks = [] {
        std::vector<std::string> ticks;
        for (const std::string& entry : Journal()) {
            // The dot matters: entries ending in .LateFrameTick do not match. The journal is
            // emptied on each call, so a bare call serves to drop what the setup wrote.
            if (entry.ends_with(".FrameTick")) {
                ticks.push_back(entry);
            }
        }
        Journal().clear();
        return ticks;
    };
    frameTicks();

    Step(1, 0.005);
    // r21 was idle in the middle of a skipped run when the walk began, yet must tick in this same
    // frame, as the opener comes before it.
    EXPECT_THAT(frameTicks(),
                ElementsAre("opener.FrameTick", "r7.FrameTick", "r8.FrameTick", "r15.FrameTick",
                            "r16.FrameTick", "r21.FrameTick", "r30.FrameTick"));
    // Switches off one side of a boundary pair; its neighbour r7 must go on ticking.
    recorders[8]->SetEnabled(false);
    Step(1, 0.005);
    EXPECT_THAT(frameTicks(), ElementsAre("r7.FrameTick", "r15.FrameTick", "r16.FrameTick",
                                          "r21.FrameTick", "r30.FrameTick"));
}

TEST_F(TickBookkeepingTest, SkippedTicksComeBackAfterReEnablingAndOrderSurvivesRemoval) {
    Object& first = World::Get().CreateObject("first");
    first.AddComponent<Recorder>("first");
    auto* late = World::Get().CreateObject("late").AddComponent<LateOnly>();
    World::Get().CreateObject("third").AddComponent<Recorder>("third");
    Step(1, 0.01);
    // The frame after this gives the world the chance to drop the object before the order of the
    // remaining ones is checked.
    first.Destroy();
    Step(1, 0.004);
    Journal().clear();
    Step(1, 0.004);  // no physics step yet
    // The frames so far add up to 0.018 s. Late has no frame tick of its own and is absent from
    // that walk, but still comes before third in the late one.
    EXPECT_THAT(Journal(),
                ElementsAre("third.FrameTick", "late.LateFrameTick", "third.LateFrameTick"));

    late->SetEnabled(false);
    // Brings the total to 0.026 s, so one physics step passes while late is disabled. The 0.02 s
    // frame below reaches 0.046 s and so crosses only the step at 0.04.
    Step(2, 0.004);
    late->SetEnabled(true);
    Journal().clear();

    Step(1, 0.02);  // exactly one physics step
    EXPECT_THAT(Journal(), ElementsAre("late.PhysicsTick", "third.PhysicsTick", "third.FrameTick",
                                       "late.LateFrameTick", "third.LateFrameTick"));
    // Late counts again after being re-enabled, together with third, while the destroyed first
    // does not.
    EXPECT_EQ(World::Get().TickingCount(), 2u);
}

TEST_F(TickBookkeepingTest, TopLevelPlacementIsTheLocalOneAndMatchesTheGeneralPath) {
    Object& root = World::Get().CreateObject("root");
    Object& child = World::Get().CreateObject("child");
    child.SetParent(&root, engine::Placement::KeepLocal);
    engine::Transform& r = root.GetTransform();
    engine::Transform& c = child.GetTransform();
    r.SetLocalPosition({1.5f, -2, 3.25f});
    r.SetLocalRotation(Quat::Euler({10, 35, -5}));
    r.SetLocalScale({2, 1, 0.5f});
    c.SetLocalPosition({0.3f, 1.1f, -0.7f});
    c.SetLocalRotation(Quat::Euler({-20, 5, 15}));

    // With no parent, the world placement is the local one, so equality is asked for instead of a
    // tolerance.
    EXPECT_EQ(r.Position(), r.LocalPosition());
    EXPECT_EQ(r.Rotation(), r.LocalRotation());
    const engine::Mat4 world = r.LocalToWorld();
    const engine::Mat4 local = r.LocalMatrix();
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(world.m[col][row], local.m[col][row]);
        }
    }
    // The child has a parent and takes the general path: its position goes through the root's
    // matrix, and its rotation is multiplied on the right of the root's.
    EXPECT_EQ(c.Position(), local.TransformPoint(c.LocalPosition()));
    EXPECT_EQ(c.Rotation(), r.LocalRotation() * c.LocalRotation());

    const Vec3 target{4, 0.5f, -1};
    const Quat turn = Quat::Euler({0, 90, 0});
    r.SetPosition(target);
    r.SetRotation(turn);
    EXPECT_EQ(r.LocalPosition(), target);
    EXPECT_EQ(r.LocalRotation(), engine::Normalize(turn));
    c.SetPosition(target);
    // The root has moved since the child was placed, so its present inverse must be used; one kept
    // from before the move would give another local position.
    EXPECT_EQ(c.LocalPosition(), r.WorldToLocal().TransformPoint(target));
}

}  // namespace
