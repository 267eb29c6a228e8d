// inkhold_battle_run: one scripted battle per process (bench/battle_field.h), for the figures
// that need a process of their own: peak resident memory, and heap allocations in steady frames
// (counted by bench/counting_allocator). Prints one line of JSON:
//   inkhold_battle_run --per-side N [--frames F] [--plain-search | --reference-search]
//                      [--warm-frames W] [--expect-no-allocations] [--allocation-sites K]
// ms_per_frame is the median frame of the F measured frames in CPU time of the main thread (the
// machine may be shared: time spent waiting for a core is not the game's), ms_wall_per_frame the
// median in wall-clock time, digest a hash of every unit's place, facing, state and hit points
// at the end (bench::BattleDigest): equal digests, the same battle. Exit code 1 when
// --expect-no-allocations is given and a measured frame allocated, 2 for a usage error.
// --warm-frames plays W more frames before measuring (pools that grow with the fight fill up);
// --allocation-sites writes the K call stacks that allocated most in the measured frames to
// stderr (it slows every allocation down: not for timing).
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/battle_field.h"
#include "bench/counting_allocator.h"

namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

int usage(const char* problem) {
    std::fprintf(stderr,
                 "inkhold_battle_run: %s\nusage: inkhold_battle_run --per-side N [--frames F] "
                 "[--plain-search | --reference-search] [--warm-frames W] "
                 "[--expect-no-allocations] [--allocation-sites K]\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bench::BattleField field;
    int frames = 300;
    int warmFrames = 0;
    bool expectNoAllocations = false;
    int allocationSites = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--per-side" && hasValue) {
            field.perSide = std::atoi(argv[++i]);
        } else if (arg == "--frames" && hasValue) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--reference-search") {
            field.search = bench::Search::Reference;
        } else if (arg == "--plain-search") {
            field.search = bench::Search::PlainWalk;
        } else if (arg == "--warm-frames" && hasValue) {
            warmFrames = std::atoi(argv[++i]);
        } else if (arg == "--allocation-sites" && hasValue) {
            allocationSites = std::atoi(argv[++i]);
        } else if (arg == "--expect-no-allocations") {
            expectNoAllocations = true;
        } else {
            return usage(("unknown or incomplete option \"" + arg + "\"").c_str());
        }
    }
    if (field.perSide <= 0 || frames <= 0 || warmFrames < 0 || allocationSites < 0) {
        return usage(
            "--per-side and --frames need positive numbers, --warm-frames and "
            "--allocation-sites none below 0");
    }

    bench::StartBattle(field);
    for (int frame = 0; frame < warmFrames; ++frame) {
        bench::RunBattleFrame();
    }
    bench::CountingAllocator::SetRecordingSites(allocationSites > 0);
    std::vector<double> seconds;
    std::vector<double> wallSeconds;
    seconds.reserve(static_cast<size_t>(frames));
    wallSeconds.reserve(static_cast<size_t>(frames));
    size_t framesThatAllocated = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const size_t before = bench::CountingAllocator::Allocations();
        bench::CountingAllocator::SetCounting(true);
        const double cpuStart = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        bench::RunBattleFrame();
        const auto end = std::chrono::steady_clock::now();
        const double cpuEnd = threadSeconds();
        bench::CountingAllocator::SetCounting(false);
        seconds.push_back(cpuEnd - cpuStart);
        wallSeconds.push_back(std::chrono::duration<double>(end - start).count());
        framesThatAllocated += bench::CountingAllocator::Allocations() != before ? 1 : 0;
    }
    bench::CountingAllocator::SetRecordingSites(false);
    const uint64_t digest = bench::BattleDigest();
    bench::EndBattle();
    const size_t allocations = bench::CountingAllocator::Allocations();

    std::printf(
        "{\"per_side\": %d, \"search\": \"%s\", \"frames\": %d, \"ms_per_frame\": %.4f, "
        "\"ms_fastest_frame\": %.4f, \"ms_wall_per_frame\": %.4f, \"peak_rss_mb\": %.1f, "
        "\"allocations\": %zu, \"frames_that_allocated\": %zu, \"digest\": \"%016llx\"}\n",
        field.perSide, bench::SearchName(field.search), frames, median(seconds) * 1e3,
        *std::min_element(seconds.begin(), seconds.end()) * 1e3, median(wallSeconds) * 1e3,
        peakResidentMegabytes(), allocations, framesThatAllocated,
        static_cast<unsigned long long>(digest));
    if (allocationSites > 0) {
        bench::CountingAllocator::PrintSites(stderr, static_cast<size_t>(allocationSites));
    }
    return expectNoAllocations && allocations > 0 ? 1 : 0;
}
