// Whole battle frames in Scene1 with the real content: N units per side of every fighting type,
// made through UnitManager::CreateUnit, the level Running, everyone searching, chasing, striking
// and shooting. Hit points are raised so that nobody falls and every iteration sees the same
// crowd. One frame per iteration. Reported: ms per frame, and (in the largest run) how the cost
// grows with N from the smallest run: about 2 is expected, since every searching or chasing unit
// scans the whole opposing side each tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/game_install.h"

namespace {

constexpr int kSmallest = 250;
constexpr int kLargest = 2000;
constexpr float kEndless = 1e9f;  // hit points nobody gets through during a run
const inkhold::UnitType kTypes[] = {inkhold::UnitType::Knight, inkhold::UnitType::Archer,
                                    inkhold::UnitType::HopLite, inkhold::UnitType::Dragon,
                                    inkhold::UnitType::Giant};

std::map<int, double>& secondsPerFrame() {
    static std::map<int, double> measured;
    return measured;
}

void startBattle() {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime::InstallEngineModules();
    inkhold::InstallGame();
    engine::Runtime::ResetAll();
    engine::Resources::SetAssetsRoot(INKHOLD_ASSETS_DIR);
    engine::Runtime::LoadProjectSettings(INKHOLD_ASSETS_DIR);
    inkhold::Config::Instance().LoadAll();
    engine::Scenes::LoadNow("Scene1");
    inkhold::GameController::Instance().SetCurLevelState(inkhold::LevelState::CountingDown);
    inkhold::Castal::Instance->HP = kEndless;
}

// One side in rows across the walkable ground, between z = zNear and z = zFar.
void placeSide(bool enemy, int count, float zNear, float zFar) {
    constexpr int kColumns = 27;
    const int rows = (count + kColumns - 1) / kColumns;
    for (int i = 0; i < count; ++i) {
        const float x = -6.5f + 0.5f * static_cast<float>(i % kColumns);
        const float z = zNear + (zFar - zNear) * static_cast<float>(i / kColumns) /
                                    static_cast<float>(rows > 1 ? rows - 1 : 1);
        inkhold::BaseUnit* unit = inkhold::UnitManager::Instance().CreateUnit(
            enemy, kTypes[i % std::size(kTypes)], {x, 0, z}, {0, 0, enemy ? -1.0f : 1.0f}, 1);
        unit->HP = kEndless;
    }
}

void BM_BattleFrame(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    startBattle();
    placeSide(false, perSide, -2, -8);
    placeSide(true, perSide, 2, 12);
    inkhold::GameController::Instance().SetCurLevelState(inkhold::LevelState::Running);
    engine::FrameLoop::RunFrames(60, 1.0 / 60);  // one second: the fronts have met
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine::FrameLoop::RunFrame(1.0 / 60);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = seconds / static_cast<double>(state.iterations());
    secondsPerFrame()[perSide] = perFrame;
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["units"] = 2.0 * perSide;
    auto smallest = secondsPerFrame().find(kSmallest);
    if (perSide == kLargest && smallest != secondsPerFrame().end()) {
        state.counters["growth_exponent"] = std::log(perFrame / smallest->second) /
                                            std::log(static_cast<double>(kLargest) / kSmallest);
    }
    engine::Runtime::ResetAll();
}

BENCHMARK(BM_BattleFrame)
    ->Arg(kSmallest)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(kLargest)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
