// What a headless run did, for the person who started it: scene changes as they happen, then the
// open screens, the reports sent to the outside services and the errors logged.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/log.h"

namespace app {

class RunReport {
public:
    explicit RunReport(std::ostream& out) : out_(out) {}
    // Call after every frame: notes a change of scene.
    void AfterFrame();
    // The summary at the end. Returns the number of errors logged during the run.
    int Finish();

private:
    std::ostream& out_;
    // Counts only: a run of a thousand levels logs hundreds of thousands of lines.
    engine::LogCapture log_{0};
    std::string lastScene_;
};

}  // namespace app
