// Physics: ray casts, collision begin and the collision matrix, gravity and resting, the broad and
// narrow phases, the "physics" project setting, and clicks on colliders through the main camera.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/input/pointer_event.h"
#include "engine/json/json.h"
#include "engine/physics/body.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine_install.h"
#include "engine/runtime/frame_loop.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "support/engine_test.h"

namespace {

using engine::Body;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Object;
using engine::Quat;
using engine::Ray;
using engine::SphereCollider;
using engine::Vec3;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;

// Every contact and pointer call, as "<object>.<what>", in the order they came.
std::vector<std::string>& Calls() {
    // Shared by the log components of a test and kept for the whole process, so the fixture
    // empties it before each test.
    static std::vector<std::string> calls;
    return calls;
}

// Keeps what it was told in two places: `seen` holds the details for this component, and the
// shared Calls() list holds the order across objects. Tests about geometry read the first, tests
// about order the second.
class ContactLog : public engine::Behaviour {
    ENGINE_COMPONENT(ContactLog)
    struct Seen {
        Collider* self;
        Collider* other;
        Object* otherObject;
        Vec3 point;
        Vec3 normal;
    };
    std::vector<Seen> seen;
    void CollisionBegan(const engine::Contact& c) override {
        // The fields are copied, so a test can look at them after the tick is over.
        seen.push_back({c.self, c.other, c.otherObject, c.point, c.normal});
        Calls().push_back(Owner().Name() + ".Began");
    }
};

// Pointer counterpart of ContactLog. Presses, releases and clicks go into the shared order list,
// and the last click is kept whole so that its positions can be checked.
class PointerLog : public engine::Behaviour {
    ENGINE_COMPONENT(PointerLog)
    engine::PointerEvent lastClick;
    void PointerDown(const engine::PointerEvent&) override { note("Down"); }
    void PointerUp(const engine::PointerEvent&) override { note("Up"); }
    void PointerClick(const engine::PointerEvent& e) override {
        lastClick = e;
        note("Click");
    }

private:
    void note(const char* what) { Calls().push_back(Owner().Name() + "." + what); }
};

// An unknown name gives a negative index. That is reported with the name, so a misspelt layer in a
// test shows up as such rather than as an odd collision result.
int layer(const char* name) {
    int l = engine::Layers::NameToLayer(name);
    EXPECT_GE(l, 0) << name;
    return l;
}

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsTest : public testing_support::EngineTest {
protected:
    static constexpr double kTick = 0.02;  // one frame, one physics tick

    void SetUp() override {
        engine::Physics::Install();
        EngineTest::SetUp();
        engine::ComponentRegistry::Get().Register<ContactLog>();
        // The list outlives the fixture; without this, the calls of the test before would count
        // here.
        Calls().clear();
    }

    void Tick(int ticks = 1) { Step(ticks, kTick); }

    // Layer and place are set before the caller adds a collider or body, so those components start
    // out on the right layer and in the right spot.
    Object& Spawn(const std::string& name, const char* layerName, Vec3 position) {
        Object& o = World::Get().CreateObject(name);
        o.SetLayer(layer(layerName));
        o.GetTransform().SetPosition(position);
        return o;
    }
    SphereCollider& Sphere(Object& o, float radius) {
        auto* c = o.AddComponent<SphereCollider>();
        c->radius = radius;
        return *c;
    }
    // A kinematic body makes the object's pairs count for contacts, yet neither gravity nor
    // contacts move it. Tests about contacts use it to keep the geometry as placed.
    Body& Kinematic(Object& o) {
        auto* b = o.AddComponent<Body>();
        b->isKinematic = true;
        return *b;
    }
    // A 40 x 40 slab whose top face is y = 0.
    Object& Ground() {
        Object& g = Spawn("Ground", "Ground", {0, -0.5f, 0});
        g.AddComponent<BoxCollider>()->size = {40, 1, 40};
        return g;
    }
    ContactLog& Log(Object& o) { return *o.AddComponent<ContactLog>(); }
};

// [SECTION] Ray casts

TEST_F(PhysicsTest, RaycastHitsOnlyTheMaskedLayersWithinItsLength) {
    Ground();
    // Spans y = 0 to 1, so a ray from y = 10 meets it after 9, one unit before the ground.
    Sphere(Spawn("Knight", "Player", {2, 0.5f, 0}), 0.5f);
    // Height 2 counts the round caps: the capsule reaches from y = 0 to 2, which a ray from y = 10
    // meets after 8. Its side is at x = -2.5, 2.5 from a start at x = -5.
    auto* capsule = Spawn("Giant", "Enemy", {-2, 1, 0}).AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2;
    Object& castle = Spawn("Castle", "Default", {0, 1, 5});
    // Turned by 45 degrees, the box points an edge at the ray: that edge is at z = 5 - sqrt(2) =
    // 3.5858. At x = 0.3 the face lies 0.3 further back, which gives the expected 3.8858.
    castle.GetTransform().SetLocalEulerAngles({0, 45, 0});
    castle.AddComponent<BoxCollider>()->size = {2, 2, 2};
    // A child of a scaled parent: centre (5, 2, 0), radius 1.
    Object& banner = Spawn("Banner", "Enemy", {5, 0, 0});
    // The parent's scale doubles both the child's offset and its radius. The top of the sphere is
    // then at y = 3, 7 below a ray starting at y = 10.
    banner.GetTransform().SetLocalScale({2, 2, 2});
    Object& flag = Spawn("Flag", "Enemy", {});
    flag.SetParent(&banner, engine::Placement::KeepLocal);
    flag.GetTransform().SetLocalPosition({0, 1, 0});
    Sphere(flag, 0.5f);

    const uint32_t all = engine::Physics::kAllLayers;
    const uint32_t ground = engine::Layers::Mask({"Ground"});
    const uint32_t player = engine::Layers::Mask({"Player"});
    const uint32_t enemy = engine::Layers::Mask({"Enemy"});
    const Vec3 down{0, -1, 0};
    const float d45 = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        uint32_t mask;
        const char* expected;  // null: no hit
        float distance;
        Vec3 normal;
    };
    // The mask filters before the nearest hit is chosen, so the ray to the ground passes through
    // the knight. A ray that starts inside a shape does not hit that shape.
    const Case cases[] = {
        {"through the knight to the ground",
         {2, 10, 0},
         down,
         100,
         ground,
         "Ground",
         10,
         {0, 1, 0}},
        {"the knight is nearer", {2, 10, 0}, down, 100, all, "Knight", 9, {0, 1, 0}},
        {"ground beyond the length", {2, 10, 0}, down, 9.5f, ground, nullptr, 0, {}},
        {"knight just within", {2, 10, 0}, down, 9.01f, player, "Knight", 9, {0, 1, 0}},
        {"knight not in the mask", {2, 10, 0}, down, 100, enemy, nullptr, 0, {}},
        {"capsule cap", {-2, 10, 0}, down, 100, enemy, "Giant", 8, {0, 1, 0}},
        {"capsule side", {-5, 1, 0}, {1, 0, 0}, 100, all, "Giant", 2.5f, {-1, 0, 0}},
        {"turned box face", {0.3f, 1, 0}, {0, 0, 1}, 100, all, "Castle", 3.8858f, {d45, 0, -d45}},
        {"scaled child", {5, 10, 0}, down, 100, enemy, "Flag", 7, {0, 1, 0}},
        {"unnormalised direction", {2, 10, 0}, {0, -5, 0}, 100, ground, "Ground", 10, {0, 1, 0}},
        {"starting inside the ground", {0, -0.5f, 0}, {0, 1, 0}, 100, ground, nullptr, 0, {}},
        {"nothing on UI", {2, 10, 0}, down, 100, engine::Layers::Mask({"UI"}), nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = engine::Physics::Raycast(Ray{c.origin, c.direction}, c.maxDistance, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->Name(), c.expected);
        // The hit names both the collider and its object, and the two must belong together.
        EXPECT_EQ(&hit->collider->Owner(), hit->object);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        expectNear(hit->normal, c.normal);
        // Distance is in world units along the normalised direction: {0, -5, 0} still gives 10 to
        // the ground, not 2.
        expectNear(hit->point, c.origin + engine::Normalize(c.direction) * c.distance);
    }

    // Unlike Raycast, this gives the colliders along the ray, nearest first. The ground was
    // spawned before the knight, so spawning order would fail here.
    auto allHits = engine::Physics::RaycastAll(Ray{{2, 10, 0}, down}, 100, all);
    ASSERT_EQ(allHits.size(), 2u);
    EXPECT_EQ(allHits[0].object->Name(), "Knight");
    EXPECT_EQ(allHits[1].object->Name(), "Ground");
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsTakePartInNothing) {
    Object& enemy = Spawn("Enemy", "Enemy", {0, 0.5f, 0});
    SphereCollider& shape = Sphere(enemy, 0.5f);
    Kinematic(enemy);
    ContactLog& enemyLog = Log(enemy);
    // Overlaps the enemy from the start: the centres are 0.4 apart and the radii add up to 0.6.
    // What changes in this test is whether the enemy takes part.
    Object& arrow = Spawn("Arrow", "PlayerArrow", {0, 0.5f, 0.4f});
    Sphere(arrow, 0.1f);
    Kinematic(arrow);
    const Ray down{{0, 5, 0}, {0, -1, 0}};

    shape.SetEnabled(false);
    Tick(3);
    EXPECT_FALSE(engine::Physics::Raycast(down).has_value());
    EXPECT_THAT(enemyLog.seen, IsEmpty());

    // Switched on while overlapping: that is a contact starting.
    shape.SetEnabled(true);
    // Asked before the next tick: rays see a collider as soon as it is switched on, while contacts
    // wait for the tick.
    EXPECT_TRUE(engine::Physics::Raycast(down).has_value());
    Tick();
    EXPECT_EQ(enemyLog.seen.size(), 1u);

    enemy.SetActive(false);
    EXPECT_FALSE(engine::Physics::Raycast(down).has_value());
    // One tick goes by with the enemy out, so the pair is apart for that tick and touching again
    // counts as a second start.
    Tick();
    enemy.SetActive(true);
    Tick();
    EXPECT_EQ(enemyLog.seen.size(), 2u);
}

// [SECTION] Collision begin

TEST_F(PhysicsTest, CollisionBeganOncePerContactStartOnBothObjects) {
    Object& enemy = Spawn("Enemy", "Enemy", {0, 0.5f, 0});
    SphereCollider& enemyShape = Sphere(enemy, 0.5f);
    Kinematic(enemy);  // nobody is pushed: the geometry stays as placed
    ContactLog& enemyLog = Log(enemy);
    Object& arrow = Spawn("Arrow", "PlayerArrow", {0, 0.5f, -3});
    SphereCollider& arrowShape = Sphere(arrow, 0.1f);
    Kinematic(arrow);
    ContactLog& arrowLog = Log(arrow);

    Tick();
    EXPECT_THAT(Calls(), IsEmpty());

    // The centres are now 0.55 apart and the radii add up to 0.6, a shallow overlap of 0.05.
    arrow.GetTransform().SetPosition({0, 0.5f, -0.55f});
    Tick();
    // Both objects hear of the one contact, the one enabled earlier first.
    EXPECT_THAT(Calls(), ElementsAre("Enemy.Began", "Arrow.Began"));
    ASSERT_EQ(arrowLog.seen.size(), 1u);
    const auto& hit = arrowLog.seen[0];
    EXPECT_EQ(hit.self, &arrowShape);
    EXPECT_EQ(hit.other, &enemyShape);
    EXPECT_EQ(hit.otherObject, &enemy);
    expectNear(hit.normal, {0, 0, -1});  // from the enemy toward the arrow
    // Halfway between the two surfaces: the enemy's is at z = -0.5 and the arrow's at -0.55 + 0.1
    // = -0.45, so the point is at -0.475.
    expectNear(hit.point, {0, 0.5f, -0.475f});
    // The same contact seen from the other side: the normal points toward the object that is told,
    // so it is flipped.
    expectNear(enemyLog.seen[0].normal, {0, 0, 1});

    // Still touching, moving within the enemy: nothing new.
    for (float z : {-0.5f, -0.3f, 0.0f}) {
        // The last place puts both centres on one point, where there is no direction between them.
        // The contact must still count as the same one.
        arrow.GetTransform().SetPosition({0, 0.5f, z});
        Tick();
    }
    EXPECT_EQ(Calls().size(), 2u);

    // Leaving adds no call, but the contact is forgotten, so the return below brings a new pair of
    // calls.
    arrow.GetTransform().SetPosition({0, 0.5f, 3});
    Tick();
    EXPECT_EQ(Calls().size(), 2u);
    arrow.GetTransform().SetPosition({0, 0.5f, 0.55f});
    Tick();
    EXPECT_EQ(Calls().size(), 4u);
    // The arrow came back from the other side, and the normal is worked out anew for the new
    // contact.
    expectNear(arrowLog.seen.back().normal, {0, 0, 1});
}

TEST_F(PhysicsTest, CollisionBeganOncePerPairInAHuddleWhereEveryoneTouchesEveryone) {
    // Four spheres on a square, each touching the three others: more touching pairs than
    // colliders, so a collider takes part in several at once.
    std::vector<Object*> huddle;
    // The centres form a unit square. Its diagonal is 1.41 and two radii make 1.6, so the diagonal
    // pairs touch too: six pairs, three for each sphere.
    for (int i = 0; i < 4; ++i) {
        Object& o = Spawn("H" + std::to_string(i), "Default",
                          {static_cast<float>(i % 2), 0.5f, static_cast<float>(i / 2)});
        Sphere(o, 0.8f);
        Kinematic(o);
        Log(o);
        huddle.push_back(&o);
    }
    auto began = [&](int i) { return huddle[i]->GetComponent<ContactLog>()->seen.size(); };
    auto expectBegan = [&](std::vector<size_t> expected, const char* when) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(began(i), expected[i]) << when << ": H" << i;
        }
    };

    Tick();
    expectBegan({3, 3, 3, 3}, "first touch");
    Tick(3);
    expectBegan({3, 3, 3, 3}, "still touching");

    Collider& second = *huddle[1]->GetComponent<SphereCollider>();
    // Switching off and on with no tick between must not restart contacts: the pairs touch at both
    // the tick before and the tick after.
    second.SetEnabled(false);
    second.SetEnabled(true);
    Tick();
    expectBegan({3, 3, 3, 3}, "switched off and on between two ticks");

    // Here a tick passes while H1 is off, so its three pairs end. On return H1 hears three new
    // contacts (3 + 3 = 6) and each of the others hears one (3 + 1 = 4).
    second.SetEnabled(false);
    Tick();
    second.SetEnabled(true);
    Tick();
    expectBegan({4, 6, 4, 4}, "away for one tick");
    // Checks that the new entry is about the returning collider, not a repeat of a pair that
    // stayed in touch.
    EXPECT_EQ(huddle[0]->GetComponent<ContactLog>()->seen.back().other, &second);

    // Moving away ends contacts just as switching off does: H3 goes from 4 to 7 and the others
    // gain one each. The second of the two ticks after its return must add nothing.
    huddle[3]->GetTransform().SetPosition({5, 0.5f, 5});
    Tick();
    huddle[3]->GetTransform().SetPosition({1, 0.5f, 1});
    Tick(2);
    expectBegan({5, 7, 5, 7}, "stepped out and back");
}

TEST_F(PhysicsTest, ProjectCollisionMatrixDecidesWhichLayersMeet) {
    struct Case {
        const char* a;
        const char* b;
        bool meet;
    };
    // Each row is checked twice, by asking LayersCollide and by letting two spheres overlap, so
    // the answer and the behaviour cannot drift apart.
    const Case cases[] = {
        {"Player", "Enemy", true},
        {"PlayerArrow", "Enemy", true},
        {"EnemyArrow", "Player", true},
        {"Ground", "Player", true},
        {"Ground", "EnemyArrow", true},
        {"Default", "Enemy", true},
        {"PlayerArrow", "Player", false},
        {"EnemyArrow", "Enemy", false},
        {"Player", "Player", false},
        {"Enemy", "Enemy", false},
        {"PlayerArrow", "EnemyArrow", false},
        {"UI", "Player", false},
        {"UI", "Ground", false},
        {"UI", "UI", false},
    };
    std::vector<ContactLog*> logs;
    float x = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Physics::LayersCollide(layer(c.a), layer(c.b)), c.meet)
            << c.a << " / " << c.b;
        // The two spheres of a row are 0.5 apart with radii adding up to 1, and rows are 10 apart,
        // so a sphere can meet just its own partner.
        Object& first = Spawn(c.a, c.a, {x, 0, 0});
        Sphere(first, 0.5f);
        Kinematic(first);
        logs.push_back(&Log(first));
        Object& second = Spawn(c.b, c.b, {x + 0.5f, 0, 0});
        Sphere(second, 0.5f);
        Kinematic(second);
        x += 10;
    }
    Tick();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(logs[i]->seen.size(), cases[i].meet ? 1u : 0u)
            << cases[i].a << " / " << cases[i].b;
    }
}

TEST_F(PhysicsTest, PairsWithoutAnyBodyAreNotReported) {
    Object& castle = Spawn("Castle", "Default", {0, 0.5f, 0});
    castle.AddComponent<BoxCollider>();
    ContactLog& castleLog = Log(castle);
    Ground();
    Tick();
    EXPECT_THAT(castleLog.seen, IsEmpty());
    // One body on either side is enough, even a kinematic one. The two shapes touched before as
    // well, but the contact starts for its listeners now that the pair counts.
    castle.AddComponent<Body>()->isKinematic = true;
    Tick();
    EXPECT_EQ(castleLog.seen.size(), 1u);
}

TEST_F(PhysicsTest, ContactsOfOneTickArriveInEnablingOrder) {
    // Placed so that the enabling order and the order in space disagree.
    const float xs[] = {20, 0, 10};
    for (int i = 0; i < 3; ++i) {
        Object& e = Spawn("E" + std::to_string(i), "Enemy", {xs[i], 0, 0});
        Sphere(e, 0.5f);
        Kinematic(e);
        Log(e);
    }
    // The arrows are added in reverse, so the expected order E0, E1, E2 follows neither the
    // arrows' order (2, 1, 0) nor the places in x (E1 at 0, E2 at 10, E0 at 20).
    for (int i = 2; i >= 0; --i) {
        Object& a = Spawn("A" + std::to_string(i), "PlayerArrow", {xs[i] + 0.3f, 0, 0});
        Sphere(a, 0.1f);
        Kinematic(a);
        Log(a);
    }
    Tick();
    // Pairs come sorted by their earlier-enabled member, and within a pair that member is told
    // first.
    EXPECT_THAT(Calls(), ElementsAre("E0.Began", "A0.Began", "E1.Began", "A1.Began", "E2.Began",
                                     "A2.Began"));
}

TEST_F(PhysicsTest, FailingHandlerIsLoggedAndTheOthersStillHear) {
    struct Breaks : engine::Behaviour {
        ENGINE_COMPONENT(Breaks)
        void CollisionBegan(const engine::Contact&) override {
            throw std::runtime_error("no such unit");
        }
    };
    Object& enemy = Spawn("Enemy", "Enemy", {0, 0, 0});
    Sphere(enemy, 0.5f);
    Kinematic(enemy);
    // Added before the log on the same object, so the exception comes while the log is still
    // waiting for its call.
    enemy.AddComponent<Breaks>();
    ContactLog& after = Log(enemy);
    Object& arrow = Spawn("Arrow", "PlayerArrow", {0, 0, 0.5f});
    Sphere(arrow, 0.1f);
    Kinematic(arrow);
    Tick();
    EXPECT_EQ(after.seen.size(), 1u);
    // The logged line names the handler, the component, the object and the exception's text, and
    // appears once for the one contact.
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "CollisionBegan of Breaks on \"Enemy\" failed: no such unit"),
              1);
}

// [SECTION] Gravity and resting

TEST_F(PhysicsTest, DynamicBodiesFallAndRestOnTheGround) {
    struct Case {
        const char* shape;
        float restingY;  // height of the object's position once at rest
    };
    // The resting height is the distance from the centre to the lowest point: 0.5 for the sphere
    // and the flat box, half the height for the standing capsule, the radius for the lying one.
    // The box on its edge stays at 0.707, its half diagonal, because contacts do not tip a body
    // over.
    const Case cases[] = {{"sphere", 0.5f},
                          {"box", 0.5f},
                          {"capsule", 1.0f},
                          {"box on its edge", std::sqrt(0.5f)},
                          {"lying capsule", 0.5f}};
    // Units are 6 apart, from x = -15 to 9: within the slab's 20 to each side, and too far apart
    // to touch one another.
    float x = -15;
    std::vector<Object*> units;
    Ground();
    for (const Case& c : cases) {
        Object& unit = Spawn(c.shape, "Player", {x, 3, 0});
        x += 6;
        std::string shape = c.shape;
        if (shape == "sphere") {
            Sphere(unit, 0.5f);
        } else if (shape == "box") {
            unit.AddComponent<BoxCollider>();
        } else if (shape == "box on its edge") {
            unit.GetTransform().SetLocalEulerAngles({0, 0, 45});
            unit.AddComponent<BoxCollider>();
        } else {
            auto* capsule = unit.AddComponent<CapsuleCollider>();
            capsule->height = 2;
            capsule->radius = 0.5f;
            capsule->direction =
                shape == "capsule" ? engine::CapsuleAxis::Y : engine::CapsuleAxis::X;
        }
        unit.AddComponent<Body>();
        Log(unit);
        units.push_back(&unit);
    }
    Tick(25);  // half a second: falling, not yet down
    for (Object* unit : units) {
        float y = unit->GetTransform().Position().y;
        // The bound is the height after 0.4 s of free fall, 3 - 0.785 = 2.215. After 0.5 s a body
        // should be near 1.77, below the bound but still above the highest resting place.
        EXPECT_LT(y, 3 - 0.5f * 9.81f * 0.4f * 0.4f) << unit->Name();
    }
    Tick(100);
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(cases[i].shape);
        Object& unit = *units[i];
        EXPECT_NEAR(unit.GetTransform().Position().y, cases[i].restingY, 0.01f);
        // Gravity adds speed downward at each tick, so a resting body must have it taken away
        // again; otherwise speed would build up while the height looks right.
        EXPECT_NEAR(unit.GetComponent<Body>()->velocity.y, 0, 1e-4f);
        // Resting keeps touching: the ground contact began once.
        EXPECT_EQ(unit.GetComponent<ContactLog>()->seen.size(), 1u);
    }
}

TEST_F(PhysicsTest, ColliderIsCarriedByTheNearestBodyListedFirst) {
    // Sunk 0.2 into the ground: a dynamic carrier is pushed up to 0.5, a kinematic one is not.
    constexpr float kSunk = 0.3f;
    Ground();
    Object& unit = Spawn("Unit", "Player", {0, kSunk, 0});
    Sphere(unit, 0.5f);
    // Two bodies on one object: `held` is listed first and is kinematic, `free` second and
    // dynamic. Which one carries the collider shows in whether the unit gets pushed out of the
    // ground.
    Body& held = Kinematic(unit);
    Body& free = *unit.AddComponent<Body>();
    free.useGravity = false;
    // The unit is sunk again before each tick, so the height tells who carried the collider in
    // that tick alone. From 0.3 a push ends at 0.5, the sphere's radius.
    auto heightAfterTick = [&](Object& moved) {
        moved.GetTransform().SetPosition({0, kSunk, 0});
        Tick();
        return moved.GetTransform().Position().y;
    };
    EXPECT_NEAR(heightAfterTick(unit), kSunk, 1e-6f) << "the body listed first carries it";
    held.SetEnabled(false);
    EXPECT_NEAR(heightAfterTick(unit), 0.5f, 1e-4f) << "the other body takes over";
    held.SetEnabled(true);
    EXPECT_NEAR(heightAfterTick(unit), 0.5f, 1e-4f) << "listed again, it comes second";
    // Switching off and on moves a body to the end of the list even when no tick sees it off, so
    // `held` is first again.
    free.SetEnabled(false);
    free.SetEnabled(true);
    EXPECT_NEAR(heightAfterTick(unit), kSunk, 1e-6f) << "relisted between two ticks";
    held.Destroy();
    EXPECT_NEAR(heightAfterTick(unit), 0.5f, 1e-4f) << "a body being destroyed carries nothing";

    // A collider on a child: its own body first, else the nearest one above it.
    Object& rider = Spawn("Rider", "Player", {10, kSunk, 0});
    rider.AddComponent<Body>()->useGravity = false;
    Object& seat = World::Get().CreateObject("Seat");
    seat.SetParent(&rider);
    seat.SetLayer(layer("Player"));
    // Set after parenting, so the seat sits exactly on the rider and its collider is sunk by the
    // same amount.
    seat.GetTransform().SetLocalPosition({0, 0, 0});
    Sphere(seat, 0.5f);
    // Measures the rider, not the seat: the question is whether the collider on the child pushes
    // the parent's body.
    auto riderHeight = [&] {
        rider.GetTransform().SetPosition({10, kSunk, 0});
        Tick();
        return rider.GetTransform().Position().y;
    };
    EXPECT_NEAR(riderHeight(), 0.5f, 1e-4f);
    // The seat's own body now comes before the one above it. Being kinematic it takes no push, and
    // the rider stays sunk.
    Body& own = Kinematic(seat);
    EXPECT_NEAR(riderHeight(), kSunk, 1e-6f);
    own.SetEnabled(false);
    EXPECT_NEAR(riderHeight(), 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, DeadUnitWithoutColliderOrGravityStaysWhereItLies) {
    Ground();
    Object& corpse = Spawn("Knight", "Player", {0, 0.5f, 0});
    SphereCollider& shape = Sphere(corpse, 0.5f);
    Body& body = *corpse.AddComponent<Body>();
    // A control: this unit loses its collider but keeps its gravity, which proves that the
    // collider really was what held it up.
    Object& fallen = Spawn("Knight2", "Player", {5, 0.5f, 0});
    SphereCollider& fallenShape = Sphere(fallen, 0.5f);
    fallen.AddComponent<Body>();
    Tick(10);
    EXPECT_NEAR(corpse.GetTransform().Position().y, 0.5f, 0.01f);

    // How a unit dies: collider off, gravity off. The other keeps its gravity.
    shape.SetEnabled(false);
    // Both switches are needed. With the collider gone nothing holds the unit, and gravity would
    // pull it through the ground. It must also have no downward speed left over from resting.
    body.useGravity = false;
    fallenShape.SetEnabled(false);
    // One second: the control unit falls about 4.9 m, far past the limit of -1.
    Tick(50);
    EXPECT_NEAR(corpse.GetTransform().Position().y, 0.5f, 0.01f);
    EXPECT_LT(fallen.GetTransform().Position().y, -1);
}

TEST_F(PhysicsTest, GravitySwitchAndImpulses) {
    Ground();
    Object& hovering = Spawn("Dragon", "Player", {0, 3, 0});
    Sphere(hovering, 0.5f);
    Body& body = *hovering.AddComponent<Body>();
    body.useGravity = false;
    Tick(50);
    // After a full second without gravity the height is unchanged, so no other force acts on a
    // hovering body.
    EXPECT_FLOAT_EQ(hovering.GetTransform().Position().y, 3);

    body.useGravity = true;
    Tick(100);
    EXPECT_NEAR(hovering.GetTransform().Position().y, 0.5f, 0.01f);

    body.mass = 2;
    // An impulse changes the velocity by impulse / mass, 8 / 2 = 4, and does so at once: the next
    // line reads it before any tick.
    body.AddImpulse({0, 8, 0});
    EXPECT_FLOAT_EQ(body.velocity.y, 4);
    Tick(20);
    // After 0.4 s the body is at about 0.5 + 4 * 0.4 - 0.785 = 1.3, so resting contact with the
    // ground did not swallow the jump.
    EXPECT_GT(hovering.GetTransform().Position().y, 1);
    Tick(100);
    EXPECT_NEAR(hovering.GetTransform().Position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, KinematicAndTriggerCollidersPushNothing) {
    Object& wall = Spawn("Wall", "Default", {0, 0, 0});
    // One unit thick, so its face is at x = 0.5. Both spheres, at x = 0.6 with radius 0.5, start
    // 0.4 deep in the wall.
    wall.AddComponent<BoxCollider>()->size = {1, 4, 4};
    Kinematic(wall);
    Object& ghost = Spawn("Ghost", "Player", {0.6f, 0, 0});
    Sphere(ghost, 0.5f).isTrigger = true;
    ghost.AddComponent<Body>()->useGravity = false;
    Object& pushed = Spawn("Knight", "Player", {0.6f, 0, 1});
    Sphere(pushed, 0.5f);
    pushed.AddComponent<Body>()->useGravity = false;
    ContactLog& ghostLog = Log(ghost);
    Tick();
    EXPECT_FLOAT_EQ(wall.GetTransform().Position().x, 0);
    EXPECT_FLOAT_EQ(ghost.GetTransform().Position().x, 0.6f);
    // A trigger pushes nothing and is not pushed, but it still hears that a contact began.
    EXPECT_EQ(ghostLog.seen.size(), 1u);
    // The ordinary sphere is pushed the full 0.4 in one tick, to where it just touches the face:
    // 0.5 + 0.5 = 1.0.
    EXPECT_NEAR(pushed.GetTransform().Position().x, 1.0f, 1e-4f);
}

// [SECTION] Broad and narrow phase

TEST(BroadPhaseTest, FindsExactlyTheOverlappingPairsOnce) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-20, 20);
    std::uniform_real_distribution<float> size(0.1f, 1.5f);
    std::vector<engine::Aabb> boxes;
    for (int i = 0; i < 600; ++i) {
        // Heights are squeezed to a tenth of the spread, a flat scene in which many boxes share a
        // layer and overlap is common.
        Vec3 lo{place(random), place(random) * 0.1f, place(random)};
        Vec3 extent{size(random), size(random), size(random)};
        if (i % 97 == 0) {
            extent = extent * 30;  // a few covering many cells
        }
        boxes.push_back({lo, lo + extent});
    }
    boxes.push_back({{-1e9f, -1, -1e9f}, {1e9f, 0, 1e9f}});  // an endless ground
    std::set<std::pair<uint32_t, uint32_t>> expected;
    // The plain comparison of every box with every later one gives the answer the grid must match.
    // Pairs are stored with the lower index first, so the broad phase has to hand them out that
    // way too.
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        for (uint32_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i].Overlaps(boxes[j])) {
                expected.insert({i, j});
            }
        }
    }
    engine::BroadPhase broad;
    for (int round = 0; round < 2; ++round) {  // the second reuses the first's tables
        const auto& found = broad.FindPairs(boxes);
        // A set drops repeats, so a smaller size than the found list means that some pair, perhaps
        // one sharing several cells, was reported more than once.
        std::set<std::pair<uint32_t, uint32_t>> unique(found.begin(), found.end());
        EXPECT_EQ(unique.size(), found.size()) << "a pair came out twice";
        EXPECT_EQ(unique, expected);
    }
}

TEST(BroadPhaseTest, BoxesOnCellBordersAndAtAbsurdCoordinatesKeepTheirPairs) {
    // Unit boxes in a row across the origin, each just reaching its neighbour, so that cell
    // borders (on either side of zero) cut between and through them; then boxes no grid can
    // hold: far out, endless, and not a number.
    std::vector<engine::Aabb> boxes;
    // Boxes are 1 wide and 0.999 apart, so neighbours overlap by a thousandth and boxes two places
    // apart do not. Dropping or doubling one cell on a border loses a pair or repeats it.
    for (int i = -12; i <= 12; ++i) {
        const float x = static_cast<float>(i) * 0.999f;
        boxes.push_back({{x, -0.5f, x * -0.5f}, {x + 1, 0.5f, x * -0.5f + 1}});
    }
    const float huge = 3e9f;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Near 3e9 neighbouring floats are 256 apart: this box is a single step wide in x, and the
    // next one has no width there at all. Cell numbers worked out from such values may not fit an
    // integer.
    boxes.push_back({{huge, 0, huge}, {huge * 1.0000001f, 1, huge}});
    boxes.push_back({{huge, 0, huge}, {huge, 1, huge}});
    boxes.push_back({{-huge, -huge, -huge}, {-huge, -huge, -huge}});
    boxes.push_back({{-inf, -1, -1}, {inf, 1, 1}});
    // Comparisons with NaN are false, so what such a box overlaps depends on how Overlaps is
    // written. The expected pairs come from Overlaps itself, and the grid has to agree with it.
    boxes.push_back({{nan, 0, 0}, {nan, 1, 1}});
    boxes.push_back({{0, nan, 0}, {1, 1, nan}});
    std::set<std::pair<uint32_t, uint32_t>> expected;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        for (uint32_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i].Overlaps(boxes[j])) {
                expected.insert({i, j});
            }
        }
    }
    // Guards against a test that proves nothing: the row alone gives 24 neighbouring pairs, so
    // more than 30 means that the odd boxes take part as well.
    ASSERT_GT(expected.size(), 30u);
    engine::BroadPhase broad;
    const auto& found = broad.FindPairs(boxes);
    std::set<std::pair<uint32_t, uint32_t>> unique(found.begin(), found.end());
    EXPECT_EQ(unique.size(), found.size()) << "a pair came out twice";
    EXPECT_EQ(unique, expected);
}

TEST(BroadPhaseTest, FiltersDropPairsAndKeepTheOrderOfTheRest) {
    // The pairs that pass must come in the order they have without filters: the physics step
    // resolves them in that order.
    struct Case {
        const char* name;
        float spread;  // far apart, the cells go into a hash table
        int kinds;     // more kinds than the grid keeps apart by group
    };
    // The rows aim at different paths through the grid: few kinds, more kinds than it has groups
    // for, and boxes so far apart that the cells are hashed. The result must not depend on the
    // path.
    const Case cases[] = {{"few kinds", 20, 3}, {"many kinds", 20, 12}, {"scattered", 4e4f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> place(-c.spread, c.spread);
        std::uniform_real_distribution<float> size(0.1f, 1.5f);
        std::uniform_int_distribution<int> kind(0, c.kinds - 1);
        std::vector<engine::Aabb> boxes;
        std::vector<int> kinds;
        // Scattered boxes start a new clump at every eighth index; the seven after it each sit 0.3
        // and 0.2 further on than the one before. Index 0 starts a clump, so the list is not empty
        // when its last box is asked for.
        for (int i = 0; i < 800; ++i) {
            // Scattered boxes come in clumps, so that some of them still meet.
            Vec3 lo = i % 8 == 0 || c.spread < 100
                          ? Vec3{place(random), place(random) * 0.01f, place(random)}
                          : boxes.back().min + Vec3{0.3f, 0, 0.2f};
            Vec3 extent{size(random), size(random), size(random)};
            if (i % 97 == 0) {
                extent = extent * 30;
            }
            boxes.push_back({lo, lo + extent});
            kinds.push_back(kind(random));
        }
        boxes.push_back({{-1e9f, -1, -1e9f}, {1e9f, 0, 1e9f}});
        kinds.push_back(0);
        // Kinds pair when their numbers differ by an odd amount, or both are 0: symmetric, with
        // kinds that pair with themselves and kinds that do not.
        auto pairs = [](int a, int b) { return (a - b) % 2 != 0 || (a == 0 && b == 0); };
        std::vector<engine::BroadPhase::Filter> filters;
        // A filter is the box's own kind as one bit, plus the bits of the kinds it accepts. With
        // three kinds, kind 0 accepts 0 and 1 (binary 011), kind 1 accepts 0 and 2 (101), and kind
        // 2 accepts 1 (010).
        for (int k : kinds) {
            uint64_t accepts = 0;
            for (int other = 0; other < c.kinds; ++other) {
                accepts |= pairs(k, other) ? uint64_t{1} << other : 0;
            }
            filters.push_back({uint64_t{1} << k, accepts});
        }
        engine::BroadPhase unfiltered;
        std::vector<engine::BroadPhase::Pair> expected;
        // The expected list is the unfiltered result with the refused pairs taken out afterwards,
        // which keeps its order. The comparison below is between vectors, so a right set in a
        // wrong order fails.
        for (const auto& pair : unfiltered.FindPairs(boxes)) {
            if (pairs(kinds[pair.first], kinds[pair.second])) {
                expected.push_back(pair);
            }
        }
        ASSERT_GT(expected.size(), 100u);
        engine::BroadPhase broad;
        // The second round runs on the same object, so leftovers from the first would show.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(broad.FindPairs(boxes, filters), expected);
        }
    }
}

TEST(NarrowPhaseTest, ContactDepthAndNormalPerShapePair) {
    using engine::WorldShape;
    const float d45 = std::sqrt(0.5f);
    // A sphere is a capsule whose two ends are one point, so the capsule code has to cope with a
    // segment of no length.
    auto sphere = [](Vec3 c, float r) { return WorldShape::Capsule(c, c, r); };
    auto box = [](Vec3 c, Vec3 half, Quat q = {}) { return WorldShape::Box(c, q, half); };
    // One pair of shapes with the contact expected. Depth is positive for an overlap and negative
    // for a gap that is still within the skin; depth and normal are ignored when the shapes do not
    // touch.
    struct Case {
        const char* what;
        WorldShape a;
        WorldShape b;
        bool touches;
        float depth;
        Vec3 normal;  // toward a
    };
    // Some numbers: at the box corner the sphere's centre is 0.3 out on three axes, sqrt(0.27) =
    // 0.52 away, leaving a depth of 0.08. The capsule core inside the box is 0.4 below the top
    // face, and the radius 0.2 on top of that makes 0.6. The turned box beside reaches to x = 2.5
    // - 1.414 = 1.086, just clear of the face at 1.
    const Case cases[] = {
        {"spheres overlapping", sphere({1.5f, 0, 0}, 1), sphere({}, 1), true, 0.5f, {1, 0, 0}},
        {"spheres within the skin",
         sphere({2.0005f, 0, 0}, 1),
         sphere({}, 1),
         true,
         -0.0005f,
         {1, 0, 0}},
        {"spheres apart", sphere({2.1f, 0, 0}, 1), sphere({}, 1), false, 0, {}},
        {"crossed capsules",
         WorldShape::Capsule({-1, 0.8f, 0}, {1, 0.8f, 0}, 0.5f),
         WorldShape::Capsule({0, 0, -1}, {0, 0, 1}, 0.5f),
         true,
         0.2f,
         {0, 1, 0}},
        {"sphere on a box face",
         sphere({0, 1.4f, 0}, 0.5f),
         box({}, {1, 1, 1}),
         true,
         0.1f,
         {0, 1, 0}},
        {"sphere at a box corner",
         sphere({1.3f, 1.3f, 1.3f}, 0.6f),
         box({}, {1, 1, 1}),
         true,
         0.6f - std::sqrt(0.27f),
         {0.57735f, 0.57735f, 0.57735f}},
        {"box below a sphere",
         box({}, {1, 1, 1}),
         sphere({0, 1.4f, 0}, 0.5f),
         true,
         0.1f,
         {0, -1, 0}},
        {"capsule core inside a box",
         WorldShape::Capsule({0, 0.6f, -0.5f}, {0, 0.6f, 0.5f}, 0.2f),
         box({}, {1, 1, 1}),
         true,
         0.6f,
         {0, 1, 0}},
        {"capsule lying on a box",
         WorldShape::Capsule({-3, 1.3f, 0}, {3, 1.3f, 0}, 0.4f),
         box({}, {1, 1, 1}),
         true,
         0.1f,
         {0, 1, 0}},
        {"boxes stacked", box({0, 1.9f, 0}, {1, 1, 1}), box({}, {1, 1, 1}), true, 0.1f, {0, 1, 0}},
        {"turned box on its edge",
         box({0, 1.3f, 0}, {0.5f, 0.5f, 0.5f}, Quat::Euler({0, 0, 45})),
         box({}, {5, 1, 5}),
         true,
         d45 - 0.3f,
         {0, 1, 0}},
        {"turned box beside",
         box({2.5f, 0, 0}, {1, 1, 1}, Quat::Euler({0, 45, 0})),
         box({}, {1, 1, 1}),
         false,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The skin of 0.001 is the gap up to which shapes still count as touching: 0.0005 is a
        // contact, 0.1 is not.
        auto contact = engine::FindContact(c.a, c.b, 1e-3f);
        ASSERT_EQ(contact.has_value(), c.touches);
        if (!c.touches) {
            continue;
        }
        EXPECT_NEAR(contact->depth, c.depth, 1e-4f);
        expectNear(contact->normal, c.normal);
        // The point is passed as a box of no size, which turns the overlap test into a test for
        // lying inside the first shape's bounds.
        EXPECT_TRUE(c.a.Bounds().Expanded(1e-3f).Overlaps({contact->point, contact->point}));
        // Without its point, the same contact to the bit.
        auto pointless = engine::FindContact(c.a, c.b, 1e-3f, engine::ContactPoint::Skipped);
        ASSERT_TRUE(pointless.has_value());
        // Compared as bytes because == would let 0 and -0 pass as equal. Leaving out the point
        // must not change the rest of the contact at all.
        EXPECT_EQ(std::memcmp(&pointless->normal, &contact->normal, sizeof(Vec3)), 0);
        EXPECT_EQ(std::memcmp(&pointless->depth, &contact->depth, sizeof(float)), 0);
        // A skipped point reads as zero, so a caller that asked to skip it must not use it as a
        // place.
        EXPECT_EQ(pointless->point, Vec3::Zero());
    }
}

// A capsule standing along one axis of a box, within the box's extent on the other two (a unit on
// the ground), is looked at along that axis alone: the point it finds must be the full search's,
// to the bit, wherever the segment lies along the axis (above, across a face, inside, below) and
// at the very edge of the extent.
TEST(NarrowPhaseTest, CapsuleAlongABoxAxisFindsTheFullSearchsPointToTheBit) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(-4, 4);
    std::uniform_real_distribution<float> across(-1, 1);
    std::uniform_real_distribution<float> half(0.05f, 3);
    // The bit pattern tells -0 from 0, which a comparison of floats does not.
    auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    for (int i = 0; i < 20000; ++i) {
        const int axis = i % 3;
        const Vec3 h{half(random), half(random), half(random)};
        float p[3];
        float d[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const float extent = k == 0 ? h.x : (k == 1 ? h.y : h.z);
            // Inside the extent across, now and then exactly on its edge or at a negative zero.
            p[k] = i % 17 == 0 ? extent : (i % 19 == 0 ? -0.0f : across(random) * extent);
        }
        // Replaces the value chosen for this axis above: along the axis the start may lie
        // anywhere, while on the other two it stays within the box.
        p[axis] = along(random);
        // The segment runs along this one axis; the other two parts stay 0, which is what lets the
        // short way apply. Every 23rd segment has no length, as for a sphere.
        d[axis] = i % 23 == 0 ? 0.0f : along(random);
        const Vec3 start{p[0], p[1], p[2]};
        const Vec3 run{d[0], d[1], d[2]};
        EXPECT_EQ(bits(engine::detail::SegmentNearestToBox(start, run, h)),
                  bits(engine::detail::SegmentNearestToBoxFullSearch(start, run, h)))
            << "axis " << axis << " start " << start.x << " " << start.y << " " << start.z
            << " run " << run.x << " " << run.y << " " << run.z;
    }
}

// [SECTION] Settings and templates

TEST_F(PhysicsTest, SettingsSectionIsReadAndBadValuesNameTheirPlace) {
    // The text passed in is the physics section itself, without its key. The errors still start
    // with /physics, so ReadSettings puts that part in front.
    auto read = [](const char* text) {
        engine::json::Document doc = engine::json::Document::Parse(text, "ProjectSettings.json");
        engine::Physics::ReadSettings(doc.Root(), "ProjectSettings.json");
    };
    read(R"({"gravity": [0, -20, 1], "collisions": [["Player", "Player"]]})");
    EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -20, 1));
    EXPECT_TRUE(engine::Physics::LayersCollide(layer("Player"), layer("Player")));
    // The list of collisions replaces the matrix instead of adding to it: Player and Enemy met
    // before, are not named here, and no longer meet.
    EXPECT_FALSE(engine::Physics::LayersCollide(layer("Player"), layer("Enemy")));

    struct Bad {
        const char* text;
        const char* message;
    };
    // Paths count from 0, so /physics/collisions/0/1 is the second name of the first pair. A wrong
    // length names the list, a wrong entry names the entry.
    const Bad bad[] = {
        {R"({"gravity": [0, -9.81]})", "/physics/gravity: expected a list of 3 numbers"},
        {R"({"gravity": [0, "down", 0]})", "/physics/gravity/1: expected a number"},
        {R"({"collisions": [["Player", "Orc"]]})",
         "/physics/collisions/0/1: unknown layer \"Orc\""},
        {R"({"collisions": [["Player"]]})", "/physics/collisions/0: expected a pair"},
        {R"({"friction": 1})", "/physics/friction: unknown physics setting"},
        {R"([1])", "/physics: expected an object"},
    };
    for (const Bad& b : bad) {
        try {
            read(b.text);
            ADD_FAILURE() << "accepted " << b.text;
        } catch (const engine::ContentError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(b.message));
        }
    }
    // Nothing of a bad section was kept.
    EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -20, 1));
    EXPECT_TRUE(engine::Physics::LayersCollide(layer("Player"), layer("Player")));
}

TEST_F(PhysicsTest, TemplatesSetColliderAndBodyFieldsByMemberName) {
    WriteAsset("Resources/Unit/Giant.json", R"({
      "name": "Giant", "layer": "Enemy", "transform": {"position": [0, 1, 0]},
      "components": [
        {"type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.4, "height": 3,
         "direction": "Z", "isTrigger": true},
        {"type": "SphereCollider", "enabled": false, "radius": 2},
        {"type": "Body", "isKinematic": true, "useGravity": false, "mass": 80,
         "velocity": [1, 0, 0]}
      ]})");
    // The template is named by its path below Resources, without the extension.
    const Object* prototype = engine::Resources::LoadTemplate("Unit/Giant");
    ASSERT_NE(prototype, nullptr);
    // The checks below look at the instance, not at the prototype, so they cover both reading the
    // fields and copying them.
    Object& giant = engine::Instantiate(*prototype);
    auto* capsule = giant.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->center, Vec3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(capsule->radius, 0.4f);
    EXPECT_FLOAT_EQ(capsule->height, 3);
    EXPECT_EQ(capsule->direction, engine::CapsuleAxis::Z);
    EXPECT_TRUE(capsule->isTrigger);
    EXPECT_FALSE(giant.GetComponent<SphereCollider>()->IsEnabled());
    auto* body = giant.GetComponent<Body>();
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_FLOAT_EQ(body->mass, 80);
    EXPECT_EQ(body->velocity, Vec3(1, 0, 0));

    // Only the capsule is there for rays: the disabled sphere (radius 2) is not.
    auto hit = engine::Physics::Raycast(Ray{{0, 1.5f, -10}, {0, 0, 1}});
    ASSERT_TRUE(hit.has_value());
    // The capsule is a trigger, and the ray still hits it: triggers are left out of pushing, not
    // of ray casts.
    EXPECT_EQ(hit->collider, capsule);
    // The capsule lies along z with height 3, so its near end is at z = -1.5. Had the disabled
    // sphere counted, the ray would have met it sooner, near z = -1.94.
    EXPECT_NEAR(hit->distance, 10 - 1.5f, 1e-4f);
}

// [SECTION] Clicks on colliders

class PointerClickTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::ComponentRegistry::Get().Register<PointerLog>();
        // Stands in for the UI's dispatch, which runs before the world's.
        engine::FrameLoop::SetSystem(engine::FrameStage::UiPointer, [this] {
            // Runs in each frame at the UI's turn and marks the pointer as taken while the flag is
            // set. The callback holds `this`, so TearDown must replace it before the fixture is
            // gone.
            if (uiCaptures_) {
                engine::Pointer::SetCapturedByUI(true);
            }
        });

        Object& eye = Spawn("Main Camera", "Default", {0, 10, 0});
        eye.GetTransform().SetLocalEulerAngles({90, 0, 0});  // looking straight down
        camera_ = eye.AddComponent<engine::Camera>();
        for (const char* name : {"Knight", "Archer"}) {
            // The units stand at x = -2 and x = 2 with radius 0.5, clear of each other, so a point
            // over one is not over the other.
            Object& unit = Spawn(name, "Player", {name[0] == 'K' ? -2.0f : 2.0f, 0, 0});
            Sphere(unit, 0.5f);
            unit.AddComponent<PointerLog>();
        }
    }
    void TearDown() override {
        engine::Runtime::InstallEngineModules();  // the UI's own dispatch again
        PhysicsTest::TearDown();
    }

    // Goes through the camera, so the pointer lands on the unit's centre whatever the screen size.
    // The name must be that of an object in the world.
    engine::Vec2 ScreenOf(const char* name) {
        Vec3 p = camera_->WorldToScreenPoint(World::Get().Find(name)->GetTransform().Position());
        return {p.x, p.y};
    }
    // The word "empty" stands for a spot near the screen's corner with no unit under it; other
    // words are taken as object names.
    engine::Vec2 At(const char* where) {
        return std::string(where) == "empty" ? engine::Vec2{10, 10} : ScreenOf(where);
    }

    engine::Camera* camera_ = nullptr;
    bool uiCaptures_ = false;
};

TEST_F(PointerClickTest, ClickNeedsPressAndReleaseOverTheSameObject) {
    // One press and release: where each happens, whether the UI holds the pointer at either,
    // whether both fall into one frame, and the calls that must come out.
    struct Case {
        const char* press;
        const char* release;
        bool uiAtPress;
        bool uiAtRelease;
        bool sameFrame;
        std::vector<std::string> calls;
    };
    // The release goes to the object that was pressed, even when the pointer is elsewhere by then;
    // a click also needs the pointer back over that object. A press taken by the UI leaves nothing
    // to release, and a release over the UI gives Up but no Click.
    const Case cases[] = {
        {"Knight", "Knight", false, false, false, {"Knight.Down", "Knight.Up", "Knight.Click"}},
        {"Knight", "Knight", false, false, true, {"Knight.Down", "Knight.Up", "Knight.Click"}},
        {"Knight", "Archer", false, false, false, {"Knight.Down", "Knight.Up"}},
        {"Knight", "empty", false, false, false, {"Knight.Down", "Knight.Up"}},
        {"empty", "Archer", false, false, false, {}},
        {"Knight", "Knight", true, false, false, {}},
        {"Knight", "Knight", false, true, false, {"Knight.Down", "Knight.Up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " -> " + c.release);
        Calls().clear();
        uiCaptures_ = c.uiAtPress;
        engine::Pointer::QueuePress(At(c.press));
        // In the single-frame case press and release wait in the queue together, and the one step
        // below must handle both in order.
        if (!c.sameFrame) {
            Step();
            engine::Pointer::QueueMove(At(c.release));
            Step();
            // Changed after the press and the move have had their frames, so the flag for the
            // release acts on the release frame alone.
            uiCaptures_ = c.uiAtRelease;
        }
        engine::Pointer::QueueRelease(At(c.release));
        Step();
        uiCaptures_ = false;
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(PointerClickTest, ClickEventCarriesThePress) {
    engine::Vec2 knight = ScreenOf("Knight");
    engine::Pointer::QueuePress(knight);
    Step();
    // Let go three units to the side, still over the knight, so that the press and release
    // positions in the event can be told apart.
    engine::Pointer::QueueRelease(knight + engine::Vec2{3, 0});
    Step();
    Object* pressed = World::Get().Find("Knight");
    const auto& click = pressed->GetComponent<PointerLog>()->lastClick;
    EXPECT_EQ(click.pressed, pressed);
    EXPECT_EQ(click.pressPosition, knight);
    EXPECT_EQ(click.position, (knight + engine::Vec2{3, 0}));
}

TEST_F(PointerClickTest, OnlyLayersTheMainCameraSeesAreClicked) {
    // The camera now sees the Enemy layer alone while the knight is on Player: a unit the player
    // cannot see must not take the click, although its collider lies under the pointer.
    camera_->cullingMask.bits = engine::Layers::Mask({"Enemy"});
    engine::Pointer::QueuePress(ScreenOf("Knight"));
    engine::Pointer::QueueRelease(ScreenOf("Knight"));
    Step();
    EXPECT_THAT(Calls(), IsEmpty());
}

}  // namespace
