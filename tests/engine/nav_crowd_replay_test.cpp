// A busy crowd replayed bit for bit: agents of many sizes, rates and accelerations, spawned on top
// of each other, inside blocked shapes and off the ground, steering, stopped or driven by a set
// velocity, on a ground with blocked boxes and circles. The digest of every agent's place and
// facing was recorded from the crowd step as it stood before its speed-ups; the step's shortcuts
// (neighbour runs, agents left where the ground put them, turns known without the angle) must not
// change a single bit of it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_ground.h"
#include "engine/nav/navigation.h"
#include "support/engine_test.h"

namespace {

using engine::NavAgent;
using engine::Vec3;

class NavCrowdReplay : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Navigation::Install();
        EngineTest::SetUp();
    }
};

void mix(uint64_t& digest, float value) {
    digest = (digest ^ std::bit_cast<uint32_t>(value)) * 1099511628211ull;
}

uint64_t placesAndFacings(const std::vector<NavAgent*>& agents) {
    uint64_t digest = 14695981039346656037ull;
    for (const NavAgent* agent : agents) {
        const Vec3 p = agent->GetTransform().Position();
        const engine::Quat q = agent->GetTransform().Rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            mix(digest, v);
        }
    }
    return digest;
}

TEST_F(NavCrowdReplay, BusyCrowdMovesExactlyAsRecorded) {
    auto* ground = engine::World::Get().CreateObject("Ground").AddComponent<engine::NavGround>();
    ground->min = {-12, -12};
    ground->max = {12, 12};
    ground->height = 0.25f;
    ground->blockedBoxes = {{{-3, -1}, {-1, 1}}, {{4, 4}, {6, 7}}};
    ground->blockedCircles = {{{2, -4}, 1.0f}, {{-6, 5}, 0.7f}};

    // Turn rates from slow to faster than any full turn can be told without measuring.
    const float angularSpeeds[] = {60, 90, 120, 200, 720, 9000};
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 320; ++i) {
        Vec3 at{-10.0f + 0.9f * static_cast<float>(i % 23), 0,
                -10.0f + 0.8f * static_cast<float>(i / 23)};
        if (i % 41 == 0) {
            at = {0.5f, 0, 0.5f};  // a heap on one point
        } else if (i % 37 == 0) {
            at = {-2, 0, 0};  // inside a blocked box
        } else if (i % 53 == 0) {
            at = {15, 0, -14};  // off the ground
        }
        engine::Object& unit = engine::World::Get().CreateObject("Unit");
        unit.GetTransform().SetPosition(at);
        unit.GetTransform().SetRotation(
            engine::Quat::AngleAxis(static_cast<float>(i * 37 % 360), Vec3::Up()));
        auto* agent = unit.AddComponent<NavAgent>();
        agent->radius = 0.3f + 0.1f * static_cast<float>(i % 5);
        agent->speed = 2.5f + 0.25f * static_cast<float>(i % 7);
        agent->acceleration = i % 11 == 0 ? 0.0f : 4.0f + static_cast<float>(i % 3) * 4;
        agent->angularSpeed = angularSpeeds[i % std::size(angularSpeeds)];
        agent->stoppingDistance = 0.1f * static_cast<float>(i % 4);
        agent->isStopped = i % 19 == 0;
        agent->SetDestination({-at.x, 0, 0.5f * at.z});
        agents.push_back(agent);
    }
    for (int frame = 0; frame < 240; ++frame) {
        for (size_t i = 0; i < agents.size(); ++i) {
            if (i % 13 == 0) {
                const float t = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
                agents[i]->SetVelocity({2 * std::cos(t), 0, 2 * std::sin(t)});
            }
            if (frame == 120) {
                const Vec3 p = agents[i]->GetTransform().Position();
                agents[i]->SetDestination({p.z, 0, -p.x});
            }
        }
        Step();
    }
    EXPECT_EQ(placesAndFacings(agents), 0xb1a48b5eb6bdf5f4ull);
}

}  // namespace
