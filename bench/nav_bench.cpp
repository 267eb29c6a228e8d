// The navigation step's cost per agent: N agents spread over the ground at a constant density (one
// per 2 m^2), each walking back and forth between two points 6 m apart in its own direction, so
// that every agent keeps crossing the paths of its neighbours and the crowd presses and parts
// every frame. One frame per iteration, destinations set every frame as the game does; every size
// plays the same 20 s, so that the crowds are at the same stage when compared. Reported:
// ns per agent per frame, and (in the largest run) how the cost grows with N from the smallest
// run: 1 means linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_ground.h"
#include "engine/nav/navigation.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"

namespace {

constexpr int kSmallest = 500;
constexpr int kLargest = 4000;
constexpr int kFrames = 1200;

struct Marcher {
    engine::NavAgent* agent;
    engine::Vec3 targets[2];
    int heading = 0;
};

// Seconds per frame of each crowd size measured so far.
std::map<int, double>& secondsPerFrame() {
    static std::map<int, double> measured;
    return measured;
}

std::vector<Marcher> makeCrowd(int count) {
    const int files = static_cast<int>(std::ceil(std::sqrt(count)));
    const float spacing = std::sqrt(2.0f);
    const float halfSide = spacing * static_cast<float>(files) / 2;
    auto* ground = engine::World::Get().CreateObject("Ground").AddComponent<engine::NavGround>();
    ground->min = {-halfSide - 8, -halfSide - 8};
    ground->max = {halfSide + 8, halfSide + 8};
    std::vector<Marcher> crowd;
    for (int i = 0; i < count; ++i) {
        const engine::Vec3 home{spacing * static_cast<float>(i % files) - halfSide, 0,
                                spacing * static_cast<float>(i / files) - halfSide};
        const float angle = 2.39996323f * static_cast<float>(i);
        const engine::Vec3 away = home + engine::Vec3(std::cos(angle), 0, std::sin(angle)) * 6;
        engine::Object& unit = engine::World::Get().CreateObject("Unit");
        unit.GetTransform().SetPosition(home);
        auto* agent = unit.AddComponent<engine::NavAgent>();
        agent->radius = 0.4f + 0.05f * static_cast<float>(i % 4);
        agent->speed = 3 + 0.25f * static_cast<float>(i % 5);
        agent->stoppingDistance = 0.5f;
        crowd.push_back({agent, {away, home}});
    }
    return crowd;
}

void BM_NavAgentsPerFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Navigation::Install();
    engine::Runtime::ResetAll();
    const int count = static_cast<int>(state.range(0));
    std::vector<Marcher> crowd = makeCrowd(count);
    auto frame = [&] {
        for (Marcher& m : crowd) {
            if (m.agent->HasPath() && m.agent->RemainingDistance() <= m.agent->stoppingDistance) {
                m.heading = 1 - m.heading;
            }
            m.agent->SetDestination(m.targets[m.heading]);
        }
        engine::FrameLoop::RunFrame(1.0 / 60);
    };
    for (int i = 0; i < 120; ++i) {  // two seconds: everyone under way
        frame();
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = seconds / static_cast<double>(state.iterations());
    secondsPerFrame()[count] = perFrame;
    state.counters["ns_per_agent"] = perFrame * 1e9 / count;
    state.SetItemsProcessed(state.iterations() * count);
    auto smallest = secondsPerFrame().find(kSmallest);
    if (count == kLargest && smallest != secondsPerFrame().end()) {
        state.counters["growth_exponent"] = std::log(perFrame / smallest->second) /
                                            std::log(static_cast<double>(kLargest) / kSmallest);
    }
    engine::Runtime::ResetAll();
}

BENCHMARK(BM_NavAgentsPerFrame)
    ->Arg(kSmallest)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(kLargest)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
