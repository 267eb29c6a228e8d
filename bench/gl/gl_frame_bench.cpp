// Rendered frames on the machine's GL (Mesa's software renderer under Xvfb in CI) at 540 x 960:
// Scene1 with 10, 100 and 1,000 units (half each side, knights against archers, idle so that every
// iteration draws the same crowd), the battle screen over it; the "hurt" runs strike every unit
// once first, as in a battle under way (their hit effects and whatever marks a struck unit). One
// rendered frame per iteration, waited for until the GPU is done. Reported: ms per frame and the
// frame's draw calls, and where a frame's time goes: prepare_ms (our CPU side: posing and batching
// the parts for the main camera, measured on its own), submit_ms (the whole frame's GL calls, our
// preparation included; on a software renderer this also holds the driver's vertex work) and
// finish_ms (waiting for the pixels), with the parts by shape, how many take the coarse meshes and
// their triangles. Run under a display: xvfb-run -a build/default/bench/inkhold_gl_bench With
// INKHOLD_GL_BENCH_SHOTS set to a folder, each crowd's last frame is saved there as
// crowd-<units>[-hurt].png, to look at what was timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/primitive_mesh.h"
#include "engine/render/rgba_image.h"
#include "engine/render/scene_batches.h"
#include "engine/runtime/engine_install.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/window/window.h"
#include "game/battle/base_unit.h"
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

void placeUnits(int units, bool hurt) {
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
        inkhold::BaseUnit* soldier = inkhold::UnitManager::Instance().CreateUnit(
            false, inkhold::UnitType::Knight, {x, 0, -8 + z}, {0, 0, 1}, 1);
        inkhold::BaseUnit* enemy = inkhold::UnitManager::Instance().CreateUnit(
            true, inkhold::UnitType::Archer, {x, 0, 2 + z}, {0, 0, -1}, 1);
        if (hurt) {
            // A third of their hit points: struck, and standing.
            soldier->OnDamage(soldier->HP / 3);
            enemy->OnDamage(enemy->HP / 3);
        }
    }
    engine::FrameLoop::RunFrames(3, 1.0 / 60.0);
}

void saveShot(const engine::gl::GlRenderer& renderer, int units, bool hurt) {
    const char* folder = std::getenv("INKHOLD_GL_BENCH_SHOTS");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    const std::filesystem::path file =
        std::filesystem::path(folder) /
        ("crowd-" + std::to_string(units) + (hurt ? "-hurt" : "") + ".png");
    std::string error;
    if (!engine::WritePng(renderer.ReadFramebuffer(), file, error)) {
        std::fprintf(stderr, "gl bench: cannot save %s: %s\n", file.string().c_str(),
                     error.c_str());
    }
}

void BM_RenderedFrame(benchmark::State& state) {
    Stage& s = stage();
    if (s.renderer == nullptr) {
        state.SkipWithError("no GL context: run under a display (xvfb-run)");
        return;
    }
    placeUnits(static_cast<int>(state.range(0)), state.range(1) != 0);
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    double submitted = 0, finished = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        s.renderer->RenderFrame();
        const Clock::time_point issued = Clock::now();
        s.renderer->Finish();
        submitted += ms(issued - start);
        finished += ms(Clock::now() - issued);
    }
    saveShot(*s.renderer, static_cast<int>(state.range(0)), state.range(1) != 0);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["submit_ms"] = submitted / frames;
    state.counters["finish_ms"] = finished / frames;

    if (const engine::Camera* camera = engine::Camera::Main()) {
        engine::SceneBatches batches;
        const engine::SceneView view = engine::SceneView::Of(
            *camera, static_cast<float>(engine::Screen::Height()) * camera->rect.height);
        constexpr int kPrepareRounds = 20;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kPrepareRounds; ++i) {
            batches.Collect(view);
            benchmark::DoNotOptimize(batches.Groups().data());
        }
        state.counters["prepare_ms"] = ms(Clock::now() - start) / kPrepareRounds;
        // Parts by shape (model_part.h's order), which tells the vertex work apart, how many
        // of them take the coarse meshes, and the triangles of them all.
        constexpr const char* kShapeCounters[engine::kPrimitiveShapeCount] = {
            "boxes", "spheres", "cylinders", "capsules", "cones"};
        size_t coarse = 0, triangles = 0;
        for (size_t shape = 0; shape < engine::kPrimitiveShapeCount; ++shape) {
            const auto primitive = static_cast<engine::PrimitiveShape>(shape);
            const size_t closeTriangles =
                engine::gl::BuildUnitMesh(primitive, engine::gl::MeshDetail::Close).indices.size() /
                3;
            const size_t coarseTriangles =
                engine::gl::BuildUnitMesh(primitive, engine::gl::MeshDetail::Coarse)
                    .indices.size() /
                3;
            size_t count = 0;
            for (const engine::PartGroup& group : batches.Groups()) {
                count += group.parts[shape].size() + group.coarseParts[shape].size();
                coarse += group.coarseParts[shape].size();
                triangles += group.parts[shape].size() * closeTriangles +
                             group.coarseParts[shape].size() * coarseTriangles;
            }
            state.counters[kShapeCounters[shape]] = static_cast<double>(count);
        }
        state.counters["coarse_parts"] = static_cast<double>(coarse);
        state.counters["triangles"] = static_cast<double>(triangles);
    }
    state.counters["draw_calls"] = s.renderer->LastFrameStats().drawCalls;
    state.counters["scene_draw_calls"] = s.renderer->LastSceneDrawCalls();
    state.counters["instances"] = s.renderer->LastFrameStats().instances;
}
BENCHMARK(BM_RenderedFrame)
    ->ArgNames({"units", "hurt"})
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
