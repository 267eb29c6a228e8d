// How long the game takes to show its first screen after the start one: the wall-clock time from
// the process's start to the first frame drawn (or, headless, run) in another scene than the one
// the run started in. Asked for with --report-boot; one line on the report stream, once. Main
// thread; wall clock.
#pragma once

#include <iosfwd>
#include <string>

namespace app {

class BootTimer {
public:
    BootTimer(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
    // Call before each frame runs (the scene it shows is the one active then) and after it was
    // shown. Both do nothing once the line is out or when it was not asked for.
    void FrameStarting();
    void FrameShown();

private:
    std::ostream& out_;
    bool enabled_;
    long frames_ = 0;
    std::string startScene_;
    std::string shownScene_;
};

}  // namespace app
