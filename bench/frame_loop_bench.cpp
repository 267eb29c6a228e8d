// The frame loop's cost per behaviour tick: N objects with one behaviour each whose FrameTick does
// a little work, one frame per iteration. Reported as time per behaviour tick (items processed).
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"

namespace {

class Ticker : public engine::Behaviour {
    ENGINE_COMPONENT(Ticker)
    float accumulated = 0;
    void FrameTick() override { accumulated += 1.0f; }
};

void BM_FrameTickPerBehaviour(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime::ResetAll();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::World::Get().CreateObject("unit").AddComponent<Ticker>();
    }
    engine::FrameLoop::RunFrame(1.0 / 60);  // admits and starts them
    for (auto _ : state) {
        engine::FrameLoop::RunFrame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * count);
    engine::Runtime::ResetAll();
}

BENCHMARK(BM_FrameTickPerBehaviour)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
