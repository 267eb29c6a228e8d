// Whole battle frames (bench/battle_field.h): N units per side of every fighting type, everyone
// searching, chasing, striking and shooting, with the spatial index and with the two baselines:
// the plain-array walk and the reference walk over the registries. One frame per iteration.
// Reported per run: ms per frame, on the indexed run the baselines' time over the index's
// (plain_ratio, reference_ratio), the growth exponent of the time from the smallest run (on the
// largest), and the process's peak resident memory so far. For one process per run and its own
// peak memory, see bench/run/battle_run.cpp.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <map>
#include <utility>

#include "battle_field.h"

namespace {

constexpr int kSmallest = 250;
constexpr int kLargest = 4000;

// Seconds per frame by (units per side, search).
std::map<std::pair<int, bench::Search>, double>& measured() {
    static std::map<std::pair<int, bench::Search>, double> seconds;
    return seconds;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void BM_BattleFrame(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    const auto search = static_cast<bench::Search>(state.range(1));
    state.SetLabel(bench::SearchName(search));
    bench::StartBattle({perSide, search});
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bench::RunBattleFrame();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bench::EndBattle();
    const double perFrame = seconds / static_cast<double>(state.iterations());
    measured()[{perSide, search}] = perFrame;
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["units"] = 2.0 * perSide;
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
    if (search == bench::Search::Indexed) {
        for (const auto& [baseline, name] :
             {std::pair{bench::Search::PlainWalk, "plain_ratio"},
              std::pair{bench::Search::Reference, "reference_ratio"}}) {
            auto other = measured().find({perSide, baseline});
            if (other != measured().end()) {
                state.counters[name] = other->second / perFrame;
            }
        }
    }
    auto smallest = measured().find({kSmallest, search});
    if (perSide == kLargest && smallest != measured().end()) {
        state.counters["growth_exponent"] = std::log(perFrame / smallest->second) /
                                            std::log(static_cast<double>(kLargest) / kSmallest);
    }
}

// The baselines first at each size, so that the indexed run can report the ratios.
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"per_side", "search"})
    ->ArgsProduct({{kSmallest, 500, 1000, 2000, kLargest},
                   {static_cast<int64_t>(bench::Search::Reference),
                    static_cast<int64_t>(bench::Search::PlainWalk),
                    static_cast<int64_t>(bench::Search::Indexed)}})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
