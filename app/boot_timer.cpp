#include "app/boot_timer.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include "engine/scene/scenes.h"

namespace app {
namespace {

// Taken while the program's statics are made, before main: close enough to the process's start
// (the loader's own work before it is a millisecond or two).
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

}  // namespace

void BootTimer::FrameStarting() {
    if (enabled_) {
        shownScene_ = engine::Scenes::ActiveName();
    }
}

void BootTimer::FrameShown() {
    if (!enabled_) {
        return;
    }
    ++frames_;
    if (frames_ == 1) {
        startScene_ = shownScene_;
        return;
    }
    if (shownScene_ == startScene_) {
        return;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart)
            .count();
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.1f", ms);
    out_ << "inkhold: scene \"" << shownScene_ << "\" first shown " << figure
         << " ms after the start, at frame " << frames_ << "\n";
    enabled_ = false;
}

}  // namespace app
