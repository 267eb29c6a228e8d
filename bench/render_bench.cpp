// Particle simulation cost: N effects, each a looping emitter at 60 particles per second with
// gravity, stepped by the frame's particle system. Reported per particle stepped (items).
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/particle_effect.h"
#include "engine/render/rendering.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"

namespace {

void BM_ParticleStepPerParticle(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Rendering::Install();
    engine::Runtime::ResetAll();
    const int effects = static_cast<int>(state.range(0));
    for (int i = 0; i < effects; ++i) {
        auto* effect =
            engine::World::Get().CreateObject("hit").AddComponent<engine::ParticleEffect>();
        effect->emissionRate = 60;
        effect->startLifetime = 2;
        effect->gravityModifier = 1;
        effect->randomSeed = i + 1;
    }
    engine::FrameLoop::RunFrames(150, 1.0 / 60);  // fills every effect to its steady 120
    size_t particles = 0;
    for (auto _ : state) {
        engine::FrameLoop::RunFrame(1.0 / 60);
    }
    for (const auto& effect : engine::Rendering::ActiveParticleEffects()) {
        particles += effect->Particles().size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * particles));
    engine::Runtime::ResetAll();
}

BENCHMARK(BM_ParticleStepPerParticle)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
