// The physics tick with N units walking about a battlefield: sphere colliders (radius 0.4) with
// dynamic bodies resting on a ground box, one unit per 2 m², half on each side, so units of the
// two sides bump into each other now and then, as in a battle. One iteration walks every unit one
// fixed step and runs one physics tick. Reported per collider per tick; the fit over N shows how
// the cost grows (it should be linear).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

namespace {

constexpr float kTick = 0.02f;
constexpr float kUnitRadius = 0.4f;
constexpr float kWalkSpeed = 1.5f;  // metres per second
constexpr float kSquareMetresPerUnit = 2;

struct Walker {
    engine::Transform* transform;
    engine::Vec3 direction;
};

void useGameLayers() {
    engine::Layers::Define({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                            "Player", "Enemy", "PlayerArrow", "EnemyArrow", "Ground"});
    engine::json::Document settings = engine::json::Document::Parse(
        R"({"collisions": [["Ground", "Player"], ["Ground", "Enemy"], ["Player", "Enemy"],
                           ["Player", "EnemyArrow"], ["Enemy", "PlayerArrow"]]})",
        "bench");
    engine::Physics::ReadSettings(settings.Root(), "bench");
}

std::vector<Walker> placeUnits(int count, float halfSide) {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> across(-halfSide, halfSide);
    std::uniform_real_distribution<float> heading(0, 2 * engine::kPi);
    std::vector<Walker> walkers;
    for (int i = 0; i < count; ++i) {
        engine::Object& unit = engine::World::Get().CreateObject("unit");
        unit.SetLayer(engine::Layers::NameToLayer(i % 2 == 0 ? "Player" : "Enemy"));
        unit.GetTransform().SetPosition({across(random), kUnitRadius, across(random)});
        unit.AddComponent<engine::SphereCollider>()->radius = kUnitRadius;
        unit.AddComponent<engine::Body>();
        float angle = heading(random);
        walkers.push_back({&unit.GetTransform(), {std::cos(angle), 0, std::sin(angle)}});
    }
    return walkers;
}

// Units turn back at the edge of the field, so the density stays as it was.
void walk(std::vector<Walker>& walkers, float halfSide) {
    for (Walker& w : walkers) {
        engine::Vec3 next = w.transform->Position() + w.direction * (kWalkSpeed * kTick);
        if (std::fabs(next.x) > halfSide || std::fabs(next.z) > halfSide) {
            w.direction = -w.direction;
            continue;
        }
        w.transform->SetPosition(next);
    }
}

void BM_PhysicsTickPerCollider(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Physics::Install();
    engine::Runtime::ResetAll();
    useGameLayers();
    const int count = static_cast<int>(state.range(0));
    const float halfSide = std::sqrt(kSquareMetresPerUnit * static_cast<float>(count)) * 0.5f;

    engine::Object& ground = engine::World::Get().CreateObject("Ground");
    ground.SetLayer(engine::Layers::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>()->size = {2 * halfSide + 4, 1, 2 * halfSide + 4};
    std::vector<Walker> walkers = placeUnits(count, halfSide);
    for (int i = 0; i < 10; ++i) {  // settle onto the ground
        engine::Physics::Step(kTick);
    }

    for (auto _ : state) {
        walk(walkers, halfSide);
        engine::Physics::Step(kTick);
    }
    const auto colliderTicks = static_cast<double>(state.iterations()) * (count + 1);
    state.counters["per_collider"] = benchmark::Counter(
        colliderTicks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(count);
    engine::Runtime::ResetAll();
}

BENCHMARK(BM_PhysicsTickPerCollider)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
