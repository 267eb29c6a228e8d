// Navigation agents: arriving and stopping, velocity set for a frame, turning, crowds that keep
// apart, the walkable ground with its blocked shapes, and runs that repeat exactly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_ground.h"
#include "engine/nav/navigation.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template_loader.h"
#include "support/engine_test.h"

namespace {

using engine::NavAgent;
using engine::NavGround;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Height is left out, so an agent standing on a raised ground still measures 0 to a goal given at
// y = 0 straight below it.
float planarDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Degrees between the object's forward axis and a direction in x/z.
float facingError(const NavAgent& agent, Vec3 direction) {
    // Both directions are flattened to x/z and made unit length, so their dot product is the
    // cosine of the angle between them. The result has no sign: 45 degrees to the left and to the
    // right read the same.
    Vec3 forward = agent.GetTransform().Forward();
    float cosine = engine::Dot(engine::Normalize({forward.x, 0, forward.z}),
                               engine::Normalize({direction.x, 0, direction.z}));
    // Rounding can take the dot product of two unit vectors just past 1 or -1, where acos gives
    // NaN and the comparisons in the tests would fail. The clamp keeps the input in range.
    return std::acos(engine::Clamp(cosine, -1, 1)) * engine::kRadToDeg;
}

class NavTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Navigation::Install();
        EngineTest::SetUp();
    }

    // The ground lives in the world under its own object; the reference is for changing its fields
    // further, such as adding blocked shapes before the first step.
    NavGround& MakeGround(Vec2 min, Vec2 max, float height = 0) {
        auto* ground = World::Get().CreateObject("Ground").AddComponent<NavGround>();
        ground->min = min;
        ground->max = max;
        ground->height = height;
        return *ground;
    }

    // The object is placed before the component is added, so the agent starts out at the wanted
    // spot rather than at the origin.
    NavAgent& MakeAgent(Vec3 at, float radius = 0.5f) {
        engine::Object& unit = World::Get().CreateObject("Unit");
        unit.GetTransform().SetPosition(at);
        auto* agent = unit.AddComponent<NavAgent>();
        agent->radius = radius;
        return *agent;
    }

    // Two armies of `perSide` agents start packed (overlapping) on opposite sides and march
    // through each other to the other side, then halt; a few are spawned on one point. Gives
    // every agent, in creation order.
    std::vector<NavAgent*> MarchCrowd(int perSide, double marchSeconds) {
        MakeGround({-30, -30}, {30, 30});
        std::vector<NavAgent*> agents;
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            for (int i = 0; i < perSide; ++i) {
                // Ten columns 0.3 apart in x and rows 0.3 apart in z. On the left side, i = 23 is
                // column 3, row 2, which gives x = -10.9 and z = -0.9.
                Vec3 at{sign * (10.0f + 0.3f * static_cast<float>(i % 10)), 0,
                        0.3f * static_cast<float>(i / 10) - 1.5f};
                // Neighbours alternate between the radii 0.4 and 0.6, so they need 1.0 between
                // centres but start 0.3 apart: the crowd has to sort out deep overlaps from the
                // first frame.
                NavAgent& agent = MakeAgent(at, i % 2 == 0 ? 0.4f : 0.6f);
                agent.speed = 3.5f + 0.1f * static_cast<float>(i % 5);
                // The goal mirrors x and keeps z, so both armies want the same lanes and meet
                // head-on.
                agent.SetDestination({-at.x, 0, at.z});
                agents.push_back(&agent);
            }
        }
        // Eight agents share one point, so there is no direction between their centres to part
        // them along. They also share a goal 5 m away and keep pressing on it.
        for (int i = 0; i < 8; ++i) {
            NavAgent& agent = MakeAgent({0, 0, 20}, 0.5f);
            agent.SetDestination({0, 0, 15});
            agents.push_back(&agent);
        }
        StepSeconds(marchSeconds);
        return agents;
    }

    // The worst overlap of any two agents, as a fraction of the sum of their radii.
    static float WorstOverlap(const std::vector<NavAgent*>& agents) {
        // Starting from 0 means that gaps count as no overlap, and so does a list with fewer than
        // two agents. Radii 0.4 and 0.6 at a distance of 0.95 give (1 - 0.95) / 1 = 0.05.
        float worst = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            for (size_t j = i + 1; j < agents.size(); ++j) {
                float touching = agents[i]->radius + agents[j]->radius;
                float distance = planarDistance(agents[i]->GetTransform().Position(),
                                                agents[j]->GetTransform().Position());
                worst = std::max(worst, (touching - distance) / touching);
            }
        }
        return worst;
    }
};

// One way of arriving. The same expectations hold for every row, also for an acceleration of 0,
// with which the agent must still get to its goal.
struct Arrival {
    float stoppingDistance;
    float acceleration;
};

TEST_F(NavTest, AgentReachesItsDestinationWithinStoppingDistanceAndStops) {
    const Arrival cases[] = {{0, 8}, {0.5f, 8}, {1.5f, 2}, {0.3f, 0}, {0, 1000}};
    for (const Arrival& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stop " << c.stoppingDistance << " accel " << c.acceleration);
        // Starts the case from a fresh runtime, so that the ground and the resting agent of the
        // case before take no part in this one.
        engine::Runtime::ResetAll();
        MakeGround({-20, -20}, {20, 20});
        NavAgent& agent = MakeAgent({0, 0, 0});
        agent.stoppingDistance = c.stoppingDistance;
        agent.acceleration = c.acceleration;
        const Vec3 goal{6, 0, 2};
        agent.SetDestination(goal);
        // Asked before any frame has run: the distance is there as soon as the destination is set,
        // here sqrt(36 + 4) = 6.32.
        EXPECT_NEAR(agent.RemainingDistance(), planarDistance({}, goal), 1e-5);

        StepSeconds(6);
        // Arriving does not clear the path. Callers tell arrival by the remaining distance, not by
        // HasPath turning false.
        EXPECT_TRUE(agent.HasPath());
        // Together with the next line this pins the resting place: a stopping distance of 1.5 must
        // end between 1.48 and 1.501 from the goal.
        EXPECT_LE(agent.RemainingDistance(), c.stoppingDistance + 1e-3f);
        EXPECT_GE(agent.RemainingDistance(), c.stoppingDistance - 0.02f);  // not far short
        EXPECT_LT(engine::Length(agent.Velocity()), 1e-4f);
        EXPECT_LT(facingError(agent, goal), 1.0f);
        Vec3 rested = agent.GetTransform().Position();
        Step(60);
        // Compared without tolerance: an agent at rest must not creep, not even by a rounding step
        // over 60 frames.
        EXPECT_EQ(agent.GetTransform().Position(), rested);
    }
}

// There is no ground in this test, so agents can walk without one. The tolerance on the final
// position allows for motion in whole frames, where one frame at 3 m/s is 0.05 m.
TEST_F(NavTest, AgentNeverGoesFasterThanItsSpeedAndSpeedsUpAtItsAcceleration) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    agent.speed = 3;
    agent.acceleration = 6;
    agent.SetDestination({100, 0, 0});
    Step(15);  // 0.25 s: 1.5 m/s
    EXPECT_NEAR(agent.Velocity().x, 1.5f, 1e-4);
    // 75 frames have passed in all, 1.25 s. Full speed is reached after 3 / 6 = 0.5 s, and the
    // rest shows that it goes no higher.
    Step(60);
    EXPECT_NEAR(agent.Velocity().x, 3.0f, 1e-4);
    // 0.75 m while speeding up for 0.5 s, then 3 m/s for 0.75 s.
    EXPECT_NEAR(agent.GetTransform().Position().x, 0.75f + 3 * 0.75f, 0.06f);
}

// The goal lies straight behind, so turning left or right is equally far. The first two checks
// measure from the starting direction, which accepts either: 30 frames at 90 degrees per second
// make 45 degrees.
TEST_F(NavTest, AgentTurnsTowardItsMotionAtItsAngularSpeed) {
    NavAgent& agent = MakeAgent({0, 0, 0});  // faces +z
    agent.angularSpeed = 90;
    agent.SetDestination({0, 0, -50});
    Step(30);
    EXPECT_NEAR(facingError(agent, {0, 0, 1}), 45, 0.5);
    Step(30);
    EXPECT_NEAR(facingError(agent, {0, 0, 1}), 90, 0.5);
    // Two seconds in all, 180 degrees: the half turn is complete and must end facing the motion
    // without swinging past it.
    Step(60);
    EXPECT_LT(facingError(agent, {0, 0, -1}), 0.5);
}

TEST_F(NavTest, SetVelocityMovesTheAgentByVelocityTimesDeltaThatFrame) {
    MakeGround({-20, -20}, {20, 20}, 0.25f);
    // A set velocity wins over steering and also over isStopped, so both passes expect the same
    // move in the first frame.
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "steering elsewhere");
        NavAgent& agent = MakeAgent({1, 0.25f, 1});
        agent.SetDestination({-15, 0, 0});  // steering alone would head for -x
        agent.isStopped = stopped;
        agent.SetVelocity({2, 5, -1});  // height is the ground's
        Step();
        Vec3 p = agent.GetTransform().Position();
        EXPECT_NEAR(p.x, 1 + 2 * kFrame, 1e-5);
        EXPECT_FLOAT_EQ(p.y, 0.25f);
        EXPECT_NEAR(p.z, 1 - 1 * kFrame, 1e-5);
        // The vertical 5 is gone from the reported velocity as well, not just from the position,
        // which sits on the ground's height.
        EXPECT_EQ(agent.Velocity(), Vec3(2, 0, -1));
        // Steering takes over from that velocity, changing it by at most acceleration * dt.
        Step();
        float change = engine::Length(agent.Velocity() - Vec3(2, 0, -1));
        EXPECT_NEAR(change, agent.acceleration * kFrame, 1e-4);
        // Destroyed, with a step to carry it out, because the next pass puts its agent at the same
        // starting point and the two would push each other.
        agent.Owner().Destroy();
        Step();
    }
}

TEST_F(NavTest, StoppedAgentBrakesKeepsItsPathAndResumes) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    agent.speed = 4;
    agent.acceleration = 8;
    agent.SetDestination({20, 0, 0});
    Step(60);
    // Fatal on failure, as the braking numbers below start from 4 m/s: after 15 frames, 4 - 8 *
    // 0.25 = 2.
    ASSERT_NEAR(agent.Velocity().x, 4, 1e-4);
    agent.Stop();
    Step(15);  // 0.25 s at 8 m/s^2
    EXPECT_NEAR(agent.Velocity().x, 2, 1e-4);
    Step(15);
    // Braking ends at exactly zero; it neither fades out slowly nor runs into reverse.
    EXPECT_EQ(agent.Velocity(), Vec3());
    EXPECT_TRUE(agent.HasPath());
    Vec3 halted = agent.GetTransform().Position();
    Step(30);
    EXPECT_EQ(agent.GetTransform().Position(), halted);

    // No new destination is set: the agent goes on with the one it kept. About 16 m are left, some
    // 4.5 s with speeding up and braking, so 6 s are enough.
    agent.Resume();
    StepSeconds(6);
    EXPECT_LT(agent.RemainingDistance(), 1e-3f);

    agent.SetDestination({0, 0, 0});
    Step(30);
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    // Without a path the distance reads 0, the same as after arriving, so 0 by itself does not
    // prove that an agent got anywhere.
    EXPECT_EQ(agent.RemainingDistance(), 0);
    StepSeconds(1);
    EXPECT_EQ(agent.Velocity(), Vec3());
    EXPECT_GT(agent.GetTransform().Position().x, 5);  // stopped short of the forgotten goal
}

// While the agents press toward their goals, an overlap of 5% of the summed radii is allowed, 5 cm
// for 0.4 and 0.6. Once they stop pressing, the limit drops to a thousandth.
TEST_F(NavTest, CrowdKeepsApartWhilePressingAndDoesNotOverlapAfterSettling) {
    std::vector<NavAgent*> agents = MarchCrowd(100, 3.0);  // the armies meet in the middle
    EXPECT_LT(WorstOverlap(agents), 0.05f);
    // With nobody steering any more, the next second is left to braking and to pushing the last
    // overlaps apart.
    for (NavAgent* agent : agents) {
        agent->Stop();
    }
    StepSeconds(1);
    EXPECT_LT(WorstOverlap(agents), 1e-3f);
}

TEST_F(NavTest, SameInputsGiveTheSamePositions) {
    // Builds the whole scene again after a reset. Positions are copied out rather than the agents
    // kept, since the next reset starts a new world and the old pointers must not be used after
    // it.
    auto run = [&] {
        engine::Runtime::ResetAll();
        std::vector<Vec3> positions;
        for (NavAgent* agent : MarchCrowd(60, 2.5)) {
            positions.push_back(agent->GetTransform().Position());
        }
        return positions;
    };
    std::vector<Vec3> first = run();
    std::vector<Vec3> second = run();
    // Fatal on failure, because the loop indexes both lists by the first one's size.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact comparison on purpose: in a dense crowd one rounding difference is passed on from
        // neighbour to neighbour, so a tolerance would hide an order that varies between runs.
        EXPECT_EQ(first[i], second[i]) << "agent " << i;
    }
}

TEST_F(NavTest, AgentsStayOnTheGroundAndOutOfBlockedShapes) {
    NavGround& ground = MakeGround({-10, -5}, {10, 5}, 0.5f);
    ground.blockedBoxes.push_back({{-2, -2}, {2, 2}});
    ground.blockedCircles.push_back({{6, 0}, 1.5f});
    struct Walk {
        Vec3 from, to;
    };
    // Starting heights of 0 and 3 are deliberate: the ground is at 0.5, and the check asks for
    // that height from the first step on.
    const Walk walks[] = {
        {{-8, 0, 0.5f}, {8, 0, 0.5f}},  // into the box
        {{-8, 0, 3}, {8, 0, -3}},       // past the box's corner, toward the circle
        {{6, 0, 0.2f}, {6, 0, 4}},      // starts inside the circle
        {{0, 0, 4}, {0.5f, 0, 1.5f}},   // heads for a point inside the box
        {{5, 3, 0}, {40, 0, 40}},       // heads off the ground
    };
    std::vector<NavAgent*> agents;
    for (const Walk& w : walks) {
        NavAgent& agent = MakeAgent(w.from, 0.5f);
        agent.SetDestination(w.to);
        agents.push_back(&agent);
    }
    auto check = [&](const NavAgent& agent) {
        // An agent's centre stays its radius away from edges and shapes, so x runs to 9.5 and z to
        // 4.5. The 1e-4 allows for rounding.
        const float r = agent.radius - 1e-4f;
        Vec3 p = agent.GetTransform().Position();
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_TRUE(p.x >= -10 + r && p.x <= 10 - r && p.z >= -5 + r && p.z <= 5 - r)
            << p.x << ", " << p.z;
        // How far the point lies outside the box on one axis, 0 within its span. At (3, 3) both
        // are 1 and the distance is 1.41; inside the box both are 0 and the check fails.
        float boxDx = std::max({-2 - p.x, 0.0f, p.x - 2});
        float boxDz = std::max({-2 - p.z, 0.0f, p.z - 2});
        EXPECT_GE(std::hypot(boxDx, boxDz), r) << p.x << ", " << p.z;
        EXPECT_GE(std::hypot(p.x - 6, p.z), 1.5f + r) << p.x << ", " << p.z;
    };
    // Checked after every frame of the 6 seconds, since an agent could cut through a corner on the
    // way and still end in a legal place. The one that starts inside the circle must be out after
    // one step.
    for (int frame = 0; frame < 360; ++frame) {
        Step();
        for (const NavAgent* agent : agents) {
            check(*agent);
        }
    }
    // Destinations off the ground or in a blocked shape are taken to the nearest place to stand:
    // the corner of the ground, the near side of the box.
    EXPECT_NEAR(agents[4]->GetTransform().Position().x, 9.5f, 1e-3);
    EXPECT_NEAR(agents[4]->GetTransform().Position().z, 4.5f, 1e-3);
    // Measured to the reachable place, not to the requested (40, 40); otherwise an agent sent off
    // the ground would never count as arrived.
    EXPECT_NEAR(agents[4]->RemainingDistance(), 0, 1e-3);
    // The goal (0.5, 1.5) is nearest to the box side z = 2. Adding the radius 0.5 gives z = 2.5,
    // and x stays as asked.
    EXPECT_NEAR(agents[3]->GetTransform().Position().x, 0.5f, 1e-3);
    EXPECT_NEAR(agents[3]->GetTransform().Position().z, 2.5f, 1e-3);
}

TEST_F(NavTest, DisabledInactiveAndDestroyedAgentsTakeNoPart) {
    NavAgent& disabled = MakeAgent({0, 0, 0});
    disabled.SetDestination({5, 0, 0});
    disabled.SetEnabled(false);
    NavAgent& inactive = MakeAgent({0, 0, 3});
    inactive.SetDestination({5, 0, 3});
    inactive.Owner().SetActive(false);
    NavAgent& neighbour = MakeAgent({0.2f, 0, 0});  // overlaps the disabled one
    MakeAgent({0.2f, 0, 3}).Owner().Destroy();      // would overlap the inactive one
    Step(30);
    EXPECT_EQ(disabled.GetTransform().Position(), Vec3(0, 0, 0));
    EXPECT_EQ(inactive.GetTransform().Position(), Vec3(0, 0, 3));
    // The neighbour has no destination, so a move could only come from being pushed. It is 0.2
    // from the disabled agent, where 1.0 would be needed to stand clear.
    EXPECT_EQ(neighbour.GetTransform().Position(), Vec3(0.2f, 0, 0));

    disabled.SetEnabled(true);  // back in the crowd: the two part
    Step(30);
    EXPECT_GE(
        engine::Distance(disabled.GetTransform().Position(), neighbour.GetTransform().Position()),
        1 - 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(NavTest, TemplatesSetAgentAndGroundFields) {
    engine::json::Document doc = engine::json::Document::Parse(R"({
      "name": "Field",
      "components": [
        {"type": "NavGround", "min": [-4, -6], "max": [4, 6], "height": 0.5,
         "blockedBoxes": [{"min": [-1, -1], "max": [1, 0]}],
         "blockedCircles": [{"center": [2, 3], "radius": 0.75}]},
        {"type": "NavAgent", "speed": 5, "acceleration": 12, "angularSpeed": 360,
         "stoppingDistance": 1.25, "radius": 0.3, "isStopped": true}
      ]})",
                                                               "Field.json");
    // The built object belongs to this pointer, and the component pointers below are good only
    // while it lives.
    std::unique_ptr<engine::Object> field = engine::BuildTemplate(doc.Root(), "Field.json");
    const auto* ground = field->GetComponent<NavGround>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->max, Vec2(4, 6));
    EXPECT_FLOAT_EQ(ground->height, 0.5f);
    ASSERT_EQ(ground->blockedBoxes.size(), 1u);
    EXPECT_EQ(ground->blockedBoxes[0].max, Vec2(1, 0));
    ASSERT_EQ(ground->blockedCircles.size(), 1u);
    EXPECT_FLOAT_EQ(ground->blockedCircles[0].radius, 0.75f);
    const auto* agent = field->GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 5);
    EXPECT_FLOAT_EQ(agent->acceleration, 12);
    EXPECT_FLOAT_EQ(agent->angularSpeed, 360);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 1.25f);
    EXPECT_FLOAT_EQ(agent->radius, 0.3f);
    EXPECT_TRUE(agent->isStopped);
}

TEST_F(NavTest, BadBlockedShapesNameTheirPlace) {
    // One bad shape: the JSON text put into the NavGround component, the path the error must name,
    // and a piece of its message.
    struct Bad {
        const char* field;
        const char* where;
        const char* what;
    };
    // The path goes as deep as the mistake can be pinned: a missing or contradictory corner names
    // the whole box, a bad radius or unknown member names that member.
    const Bad cases[] = {
        {R"("blockedBoxes": [{"min": [1, 1], "max": [0, 2]}])", "/components/0/blockedBoxes/0",
         "beyond"},
        {R"("blockedBoxes": [{"min": [1, 1]}])", "/components/0/blockedBoxes/0", "\"max\""},
        {R"("blockedCircles": [{"center": [1, 1], "radius": -1}])",
         "/components/0/blockedCircles/0/radius", "negative"},
        {R"("blockedCircles": [{"centre": [1, 1], "radius": 1}])",
         "/components/0/blockedCircles/0/centre", "unknown member"},
    };
    for (const Bad& c : cases) {
        std::string text =
            std::string(R"({"components": [{"type": "NavGround", )") + c.field + "}]}";
        engine::json::Document doc = engine::json::Document::Parse(text, "Ground.json");
        try {
            engine::BuildTemplate(doc.Root(), "Ground.json");
            // Reached only when nothing was thrown. It records the failure without ending the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.field;
        } catch (const engine::ContentError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(std::string("Ground.json: ") + c.where));
            EXPECT_THAT(e.what(), testing::HasSubstr(c.what));
        }
    }
}

}  // namespace
