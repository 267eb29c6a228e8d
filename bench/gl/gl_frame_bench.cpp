// Rendered frames on the machine's GL (Mesa's software renderer under Xvfb in CI) at 540 x 960:
// Scene1 with 10, 100 and 1,000 units (half each side, knights against archers, idle so that every
// iteration draws the same crowd), the battle screen over it. One rendered frame per iteration,
// waited for until the GPU is done. Reported: ms per frame and the frame's draw calls. Run under
// a display: xvfb-run -a build/default/bench/inkhold_gl_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/input/pointer.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/window/window.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/game_install.h"
#include "game/ui/ui_manager.h"

namespace {

struct Stage {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
};

Stage& stage() {
    static Stage s = [] {
        Stage made;
        engine::Log::SetConsoleEnabled(false);
        engine::WindowOptions options;
        options.visible = false;
        options.vsync = false;
        made.window = engine::Window::Open(options);
        if (made.window != nullptr) {
            made.renderer = engine::gl::GlRenderer::Create();
        }
        return made;
    }();
    return s;
}

void placeUnits(int units) {
    engine::Runtime::InstallEngineModules();
    inkhold::InstallGame();
    engine::Runtime::ResetAll();
    engine::Resources::SetAssetsRoot(INKHOLD_ASSETS_DIR);
    engine::Runtime::LoadProjectSettings(INKHOLD_ASSETS_DIR);
    engine::Screen::SetSize(540, 960);
    inkhold::Config::Instance().LoadAll();
    engine::Scenes::LoadNow("Scene1");
    inkhold::UIManager::Instance().Open("GameUI", {});
    int perSide = units / 2;
    int across = static_cast<int>(std::ceil(std::sqrt(perSide)));
    for (int i = 0; i < perSide; ++i) {
        float x = -6 + 12.0f * static_cast<float>(i % across) / static_cast<float>(across);
        float z = 9.0f * static_cast<float>(i / across) / static_cast<float>(across);
        inkhold::UnitManager::Instance().CreateUnit(false, inkhold::UnitType::Knight,
                                                    {x, 0, -8 + z}, {0, 0, 1}, 1);
        inkhold::UnitManager::Instance().CreateUnit(true, inkhold::UnitType::Archer, {x, 0, 2 + z},
                                                    {0, 0, -1}, 1);
    }
    engine::FrameLoop::RunFrames(3, 1.0 / 60.0);
}

void BM_RenderedFrame(benchmark::State& state) {
    Stage& s = stage();
    if (s.renderer == nullptr) {
        state.SkipWithError("no GL context: run under a display (xvfb-run)");
        return;
    }
    placeUnits(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.renderer->RenderFrame();
        s.renderer->Finish();
    }
    state.counters["draw_calls"] = s.renderer->LastFrameStats().drawCalls;
    state.counters["scene_draw_calls"] = s.renderer->LastSceneDrawCalls();
    state.counters["instances"] = s.renderer->LastFrameStats().instances;
}
BENCHMARK(BM_RenderedFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
