// A watched transform reports every write of its own position and every change of its parent, at
// once and with its key; turns, scaling and its parents' moves are not reported, nor copies made
// of it; a transform that was let go reports nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "support/engine_test.h"

namespace {

using engine::Object;
using engine::Transform;
using engine::Vec3;
using engine::World;

// Keeps the key of every report in the order the calls come, repeats included, so the length of
// the list tells how often a watched transform reported and its content tells under which key.
class Recorder final : public Transform::MoveWatcher {
public:
    void TransformMoved(uint32_t key) override { keys.push_back(key); }
    std::vector<uint32_t> keys;
};

using TransformWatchTest = testing_support::EngineTest;

TEST_F(TransformWatchTest, EveryPositionWriteAndReparentingIsReportedWithItsKey) {
    Object& unit = World::Get().CreateObject("unit");
    Object& cart = World::Get().CreateObject("cart");
    Recorder recorder;
    Transform& t = unit.GetTransform();
    t.Watch(recorder, 7);
    EXPECT_EQ(t.Watcher(), &recorder);

    struct Case {
        const char* what;
        void (*write)(Object& unit, Object& cart);
        size_t reports;
    };
    // The cases share one unit and one cart and depend on their order. Going back to the root is a
    // change because the case before it put the unit under the cart, and by the last case the unit
    // is at the root again, so the cart moved there is not its parent.
    const Case cases[] = {
        {"SetPosition",
         [](Object& u, Object&) {
             u.GetTransform().SetPosition({1, 0, 2});
         },
         1},
        {"SetLocalPosition",
         [](Object& u, Object&) {
             u.GetTransform().SetLocalPosition({3, 0, 1});
         },
         1},
        {"Translate",
         [](Object& u, Object&) {
             u.GetTransform().Translate({0, 0, 1});
         },
         1},
        {"SetWorldPlacement",
         [](Object& u, Object&) {
             u.GetTransform().SetWorldPlacement({2, 0, 2}, engine::Quat{}, Vec3::One());
         },
         1},
        // The new parent, then the world placement kept.
        {"SetParent keeping the placement",
         [](Object& u, Object& c) { u.SetParent(&c, engine::Placement::KeepWorld); }, 2},
        {"SetParent back to the root",
         [](Object& u, Object&) { u.SetParent(nullptr, engine::Placement::KeepLocal); }, 1},
        {"SetForward",
         [](Object& u, Object&) {
             u.GetTransform().SetForward({1, 0, 0});
         },
         0},
        {"SetLocalScale",
         [](Object& u, Object&) {
             u.GetTransform().SetLocalScale({2, 2, 2});
         },
         0},
        {"moving another object",
         [](Object&, Object& c) {
             c.GetTransform().SetPosition({5, 0, 5});
         },
         0},
    };
    for (const Case& c : cases) {
        // Without this, the reports of earlier cases would count towards this one.
        recorder.keys.clear();
        c.write(unit, cart);
        // The round brackets build a list of that many sevens: 2 reports expect {7, 7} and 0
        // expects an empty list, so one comparison checks both the count and the key.
        EXPECT_EQ(recorder.keys, std::vector<uint32_t>(c.reports, 7u)) << c.what;
    }
}

TEST_F(TransformWatchTest, CopiesAreNotWatchedAndALetGoTransformReportsNothing) {
    Object& unit = World::Get().CreateObject("unit");
    Recorder recorder;
    unit.GetTransform().Watch(recorder, 3);
    Object& copy = engine::Instantiate(unit);
    EXPECT_EQ(copy.GetTransform().Watcher(), nullptr);
    // Had the copy taken over the watch, this write would add a 3 to the list.
    copy.GetTransform().SetPosition({1, 1, 1});
    EXPECT_TRUE(recorder.keys.empty());

    unit.GetTransform().Unwatch();
    // The same kind of write is reported once while the watch lasts, so an empty list here comes
    // from Unwatch.
    unit.GetTransform().SetPosition({4, 0, 4});
    EXPECT_TRUE(recorder.keys.empty());
    EXPECT_EQ(unit.GetTransform().Watcher(), nullptr);
}

}  // namespace
