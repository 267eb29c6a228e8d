// Objects, components, lifecycle hooks, the frame order, weak handles and the hierarchy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/routine/calls_by_name.h"
#include "engine/routine/routine.h"
#include "engine/runtime/engine_install.h"
#include "engine/runtime/frame_loop.h"
#include "support/engine_test.h"
#include "support/test_components.h"

using engine::FrameStage;
using engine::Object;
using engine::Ref;
using engine::Vec3;
using engine::World;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::JournalOf;
using testing_support::Recorder;

namespace {

class CoreTest : public testing_support::EngineTest {
protected:
    // The journal is shared by all tests and outlives each of them, so it is emptied after the
    // base set-up to keep earlier entries out of the exact comparisons.
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    // The label names the object as well as the journal entries, which is what lets tests find the
    // object or send it a message by the same word. The parent is set before the component is
    // added, so the recorder's first hooks already run in the final hierarchy.
    Recorder& MakeRecorder(const std::string& label, Object* parent = nullptr) {
        Object& o = World::Get().CreateObject(label);
        if (parent != nullptr) {
            o.SetParent(parent, engine::Placement::KeepLocal);
        }
        return *o.AddComponent<Recorder>(label);
    }
};

TEST_F(CoreTest, HelloObject) {
    Object& knight = World::Get().CreateObject("Knight");
    knight.GetTransform().SetPosition({1, 2, 3});
    EXPECT_EQ(knight.Name(), "Knight");
    EXPECT_EQ(knight.GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(World::Get().Find("Knight"), &knight);
}

// The first frame has no physics tick: it appears from the second frame on, ahead of the frame
// tick. The frame after the call to Destroy adds just the two closing hooks, which shows that a
// dying behaviour is no longer ticked.
TEST_F(CoreTest, LifecycleOrderFromCreationToDestruction) {
    Object& o = World::Get().CreateObject("a");
    o.AddComponent<Recorder>("r");
    Step();
    Step();
    o.Destroy();
    Step();  // its last frame: no more ticks, then it leaves
    EXPECT_THAT(JournalOf("r"), ElementsAre("r.Created", "r.Enabled", "r.FirstFrame", "r.FrameTick",
                                            "r.LateFrameTick", "r.PhysicsTick", "r.FrameTick",
                                            "r.LateFrameTick", "r.Disabled", "r.Destroyed"));
}

// Tests that put systems of their own in the frame's stages; the engine's come back after.
class FrameStagesTest : public CoreTest {
protected:
    // The stages are static and keep their systems after a test, and some systems here refer to a
    // test's local variables, so they must be replaced before the next frame runs. Installing the
    // engine's modules leaves Draw untouched, which is why that stage is cleared separately.
    void TearDown() override {
        engine::Runtime::InstallEngineModules();
        engine::FrameLoop::ClearSystem(FrameStage::Draw);
        CoreTest::TearDown();
    }
};

TEST_F(FrameStagesTest, FrameRunsItsStepsInOrder) {
    // The loop counts on Draw being the last stage and on the values running from 0 without gaps.
    // A stage added after Draw would be skipped here.
    for (int i = 0; i <= static_cast<int>(FrameStage::Draw); ++i) {
        const auto stage = static_cast<FrameStage>(i);
        // The stage is captured by value because the system runs long after this pass of the loop
        // has ended.
        engine::FrameLoop::SetSystem(stage, [stage] {
            Journal().push_back(std::string("stage.") + engine::StageName(stage));
        });
    }
    Recorder& r = MakeRecorder("r");
    Step();  // starts it
    // The call with no delay and the message are both queued, not run on the spot. In the expected
    // order the message comes before the call, although it was sent after it, and both wait until
    // the frame ticks are done.
    engine::DelayedCalls::Invoke(r, "Ping", 0);
    engine::Messages::Send("r", "Say", "hello");
    Object& doomed = World::Get().CreateObject("doomed");
    doomed.AddComponent<Recorder>("doomed");
    // Emptied after the calls are queued and before the frame runs. If either had been delivered
    // at once, its entry would be lost here and the comparison would fail.
    Journal().clear();
    doomed.Destroy();
    Step(1, 0.02);  // exactly one physics step
    // The list is exact, so an additional or missing entry fails as surely as a wrong order. The
    // destroyed object has no tick in it and leaves after Draw, as the very last thing in the
    // frame.
    EXPECT_THAT(Journal(),
                ElementsAre("r.PhysicsTick", "stage.Physics", "stage.UiPointer",
                            "stage.WorldPointer", "r.FrameTick", "r.Say", "r.Ping", "stage.Agents",
                            "stage.Animators", "stage.Particles", "r.LateFrameTick", "stage.Trails",
                            "stage.AudioMix", "stage.Draw", "doomed.Disabled", "doomed.Destroyed"));
    EXPECT_EQ(r.lastText, "hello");
}

// Agents is emptied first, so the test proves that installing fills a stage again instead of
// finding it already filled.
TEST_F(FrameStagesTest, TheEngineFillsEveryStageButDrawWhichTheAppsRendererTakes) {
    engine::FrameLoop::ClearSystem(FrameStage::Agents);
    engine::Runtime::InstallEngineModules();
    for (int i = 0; i <= static_cast<int>(FrameStage::Draw); ++i) {
        const auto stage = static_cast<FrameStage>(i);
        EXPECT_EQ(engine::FrameLoop::HasSystem(stage), stage != FrameStage::Draw)
            << engine::StageName(stage);
    }
}

// Two kinds of change are tried, a system removing itself and a behaviour replacing another
// stage's system. Both must be refused with an error while the frame carries on and the old
// systems stay in place.
TEST_F(FrameStagesTest, ChangingTheSystemsDuringAFrameIsAnErrorAndChangesNothing) {
    struct Meddler : engine::Behaviour {
        ENGINE_COMPONENT(Meddler)
        void FrameTick() override {
            // Frame ticks run before the Animators stage, so if this were accepted, the empty
            // system would take over in the same frame and the animators' count would stay at 0.
            engine::FrameLoop::SetSystem(FrameStage::Animators, [] {});
        }
    };
    int agentsRuns = 0;
    int animatorsRuns = 0;
    // A system that takes itself out would be destroyed while it runs.
    engine::FrameLoop::SetSystem(FrameStage::Agents, [&] {
        // Counted before the refused call, since that call ends the system's run with an error.
        // Reaching 2 in two frames shows that a failed system stays installed and is run again.
        ++agentsRuns;
        engine::FrameLoop::ClearSystem(FrameStage::Agents);
    });
    engine::FrameLoop::SetSystem(FrameStage::Animators, [&] { ++animatorsRuns; });
    World::Get().CreateObject("meddler").AddComponent<Meddler>();
    // This capture hides the fixture's log of the same name for the rest of the test.
    engine::LogCapture log;
    Step(2);
    EXPECT_EQ(agentsRuns, 2);
    EXPECT_EQ(animatorsRuns, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "frame stage Agents failed: FrameLoop::ClearSystem(Agents) called during "
                        "the Agents stage: a frame's systems change only between frames"),
              2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "FrameLoop::SetSystem(Animators) called during a frame: a frame's "
                        "systems change only between frames"),
              2);

    // Between frames the change is made.
    engine::FrameLoop::ClearSystem(FrameStage::Agents);
    // The meddler would otherwise try again and log another error in the frame that follows. The
    // count of 2 after that frame shows that the removal between frames took effect.
    World::Get().Find("meddler")->Destroy();
    Step();
    EXPECT_EQ(agentsRuns, 2);
}

TEST_F(CoreTest, BehaviourMadeDuringFrameStartsNextFrame) {
    struct Spawner : engine::Behaviour {
        ENGINE_COMPONENT(Spawner)
        Recorder* child = nullptr;
        // The check for null makes one child, not one per frame. The child is created in the
        // middle of a frame, and a tick in that same frame would show as a count of 1 after the
        // first step.
        void FrameTick() override {
            if (child == nullptr) {
                Object& o = World::Get().CreateObject("late");
                child = o.AddComponent<Recorder>("late");
            }
        }
    };
    auto* spawner = World::Get().CreateObject("spawner").AddComponent<Spawner>();
    Step();
    ASSERT_NE(spawner->child, nullptr);
    EXPECT_EQ(spawner->child->ticks, 0);
    // Creation and enabling do not wait for the next frame; the first-frame hook and the ticks do.
    EXPECT_THAT(JournalOf("late"), ElementsAre("late.Created", "late.Enabled"));
    Step();
    EXPECT_EQ(spawner->child->ticks, 1);
}

// Destroying the parent marks the child immediately, but both remain usable until the frame ends.
// Handles to the objects and to a component on the child all go dead together.
TEST_F(CoreTest, DestroyedRefStaysAliveUntilEndOfFrameWithSubtree) {
    Object& parent = World::Get().CreateObject("parent");
    Object& child = World::Get().CreateObject("child");
    child.SetParent(&parent);
    Ref<Object> parentRef = &parent;
    Ref<Object> childRef = &child;
    Ref<Recorder> recorderRef = child.AddComponent<Recorder>();

    struct Checker : engine::Behaviour {
        ENGINE_COMPONENT(Checker)
        Ref<Object> watched;
        bool aliveDuringTick = false;
        // Written anew on each tick, so after the second step it holds what the tick in the
        // child's last frame saw.
        void FrameTick() override { aliveDuringTick = watched.alive(); }
    };
    auto* checker = World::Get().CreateObject("checker").AddComponent<Checker>();
    checker->watched = childRef;
    Step();

    parent.Destroy();
    EXPECT_TRUE(parentRef.alive());
    EXPECT_TRUE(childRef->IsDestroying());
    Step();
    EXPECT_TRUE(checker->aliveDuringTick);
    EXPECT_FALSE(parentRef.alive());
    EXPECT_FALSE(childRef.alive());
    EXPECT_FALSE(recorderRef.alive());
    EXPECT_EQ(World::Get().Find("child"), nullptr);
}

TEST_F(CoreTest, RefsOfReusedSlotsStayDead) {
    Ref<Object> first = &World::Get().CreateObject("first");
    first->Destroy();
    // The first object has to leave the world before the second is made, since its place can be
    // reused only then. A handle that compared places alone would come back to life and point to
    // the wrong object.
    Step();
    Ref<Object> second = &World::Get().CreateObject("second");
    EXPECT_FALSE(first.alive());
    EXPECT_TRUE(second.alive());
    EXPECT_FALSE(first == second);
}

// An exception from a hook costs that one call and nothing more. The faulty behaviour is called
// again in the next frame, hence two errors, and the recorder made after it gets both of its
// ticks.
TEST_F(CoreTest, FailingHookIsLoggedAndContained) {
    struct Faulty : engine::Behaviour {
        ENGINE_COMPONENT(Faulty)
        void FrameTick() override { throw std::runtime_error("table Configs/Ink has no level 9"); }
    };
    World::Get().CreateObject("faulty").AddComponent<Faulty>();
    Recorder& after = MakeRecorder("after");
    Step(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "FrameTick of Faulty on \"faulty\" failed: table "
                        "Configs/Ink has no level 9"),
              2);
    EXPECT_EQ(after.ticks, 2);
}

TEST_F(CoreTest, InactiveObjectsAndDisabledBehavioursGetNoTicks) {
    Object& root = World::Get().CreateObject("root");
    Recorder& inChild = MakeRecorder("inChild", &root);
    Recorder& disabled = MakeRecorder("disabled");
    disabled.SetEnabled(false);
    // The child's own flag is left alone: it counts as inactive because its parent is, and lookups
    // by name skip it for the same reason.
    root.SetActive(false);
    Step(3);
    EXPECT_EQ(inChild.ticks, 0);
    EXPECT_EQ(disabled.ticks, 0);
    EXPECT_FALSE(inChild.Owner().ActiveInHierarchy());
    EXPECT_EQ(World::Get().Find("inChild"), nullptr);

    root.SetActive(true);
    disabled.SetEnabled(true);
    Step();
    // The three frames missed are not made up for, so the count is 1. The first-frame hook also
    // waited, and runs in the first frame in which the object is active.
    EXPECT_EQ(inChild.ticks, 1);
    EXPECT_EQ(disabled.ticks, 1);
    EXPECT_THAT(
        JournalOf("inChild"),
        ElementsAre("inChild.Created", "inChild.Enabled", "inChild.Disabled", "inChild.Enabled",
                    "inChild.FirstFrame", "inChild.FrameTick", "inChild.LateFrameTick"));
}

TEST_F(CoreTest, ComponentsGetAddAndGetOrAdd) {
    Object& o = World::Get().CreateObject("o");
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    auto* first = o.GetOrAddComponent<Recorder>();
    EXPECT_EQ(o.GetOrAddComponent<Recorder>(), first);
    auto* second = o.AddComponent<Recorder>();
    EXPECT_EQ(o.GetComponents<Recorder>(), (std::vector<Recorder*>{first, second}));
    // A lookup by base type matches derived components and gives the first in the order they were
    // added.
    EXPECT_EQ(o.GetComponent<engine::Behaviour>(), first);
    EXPECT_EQ(o.ComponentIndex(*second), 1);
    // A component can be destroyed on its own. It is gone once the frame has ended, and the object
    // keeps its other recorder.
    second->Destroy();
    Step();
    EXPECT_EQ(o.GetComponents<Recorder>().size(), 1u);
}

TEST_F(CoreTest, ReparentingKeepsOrDropsWorldPlacement) {
    Object& base = World::Get().CreateObject("base");
    base.GetTransform().SetLocalPosition({10, 0, 0});
    base.GetTransform().SetLocalEulerAngles({0, 90, 0});
    base.GetTransform().SetLocalScale({2, 2, 2});

    Object& kept = World::Get().CreateObject("kept");
    kept.GetTransform().SetLocalPosition({1, 2, 3});
    // Keeping the world placement means computing a new local one. Under a parent of scale 2 the
    // local scale has to become 0.5 for the world scale to remain 1, as checked below.
    kept.SetParent(&base, engine::Placement::KeepWorld);
    Vec3 p = kept.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(kept.GetTransform().LossyScale().x, 1, 1e-4);

    Object& dropped = World::Get().CreateObject("dropped");
    dropped.GetTransform().SetLocalPosition({1, 0, 0});
    dropped.SetParent(&base, engine::Placement::KeepLocal);
    EXPECT_EQ(dropped.GetTransform().LocalPosition(), Vec3(1, 0, 0));
    // Rotated 90 degrees about y and scaled 2: local +x lands at world -z * 2.
    Vec3 q = dropped.GetTransform().Position();
    EXPECT_NEAR(q.x, 10, 1e-4);
    EXPECT_NEAR(q.z, -2, 1e-4);

    EXPECT_THAT(base.GetTransform().Children(), ElementsAre(&kept, &dropped));
    dropped.GetTransform().SetAsFirstSibling();
    EXPECT_THAT(base.GetTransform().Children(), ElementsAre(&dropped, &kept));
    EXPECT_EQ(base.GetTransform().Find("kept"), &kept);
    EXPECT_EQ(World::Get().Find("base/kept"), &kept);
}

TEST_F(CoreTest, RootsKeepTheirOrderAsObjectsLeaveAndRejoinTheTopLevel) {
    World& world = World::Get();
    const size_t before = world.Roots().size();
    Object& first = world.CreateObject("first");
    Object& middle = world.CreateObject("middle");
    Object& last = world.CreateObject("last");
    // Other objects may already be at the top level, so the first ones are skipped. The list is
    // copied on each call because every change of parent alters it. This holds as long as none of
    // the earlier roots leaves during the test.
    const auto ours = [&] {
        return std::vector<Object*>(world.Roots().begin() + static_cast<long>(before),
                                    world.Roots().end());
    };
    // Leaving from the front, the middle and the end; rejoining goes to the end.
    middle.SetParent(&last);
    EXPECT_THAT(ours(), ElementsAre(&first, &last));
    middle.SetParent(nullptr);
    EXPECT_THAT(ours(), ElementsAre(&first, &last, &middle));
    first.SetParent(&middle);
    EXPECT_THAT(ours(), ElementsAre(&last, &middle));
    middle.SetParent(&last);
    EXPECT_THAT(ours(), ElementsAre(&last));
    // A root's sibling index counts all the roots, including those that were there before the
    // test.
    EXPECT_EQ(last.GetTransform().SiblingIndex(), static_cast<int>(before));
    EXPECT_EQ(world.Find("last/middle/first"), &first);
}

TEST_F(CoreTest, LayerOnSubtreeAndFindSkipsInactive) {
    Object& unit = World::Get().CreateObject("unit");
    Object& body = World::Get().CreateObject("body");
    Object& weapon = World::Get().CreateObject("weapon");
    body.SetParent(&unit);
    weapon.SetParent(&body);
    int enemy = engine::Layers::NameToLayer("Enemy");
    // Stops the test before a negative number could be set as a layer on the whole subtree.
    ASSERT_GE(enemy, 0);
    unit.SetLayerRecursively(enemy);
    EXPECT_EQ(weapon.Layer(), enemy);
    EXPECT_EQ(body.Layer(), enemy);

    EXPECT_EQ(World::Get().Find("weapon"), &weapon);
    // The weapon's own flag stays on; it drops out of the search because an object above it is
    // inactive.
    body.SetActive(false);
    EXPECT_EQ(World::Get().Find("weapon"), nullptr);
    EXPECT_EQ(unit.GetComponentInChildren<Recorder>(), nullptr);
}

}  // namespace
