// Snapshots of a running game for dumps and replays: clocks, the level's state, the stored
// settings, the open screens, every registered unit, what was reported since the previous
// snapshot (app events, host calls, analytics, haptic pulses, log lines), and what the game keeps
// outside the registry (world_sections.h). Owns the log capture it
// reads from; make it before booting so that the boot's lines are in the first snapshot. The
// recorders keep what came after each snapshot until the next one lists it, and no more. Values
// are written in one fixed form (see JsonOut::Fixed) and machine paths are replaced by names, so
// the same run gives the same bytes. Main thread only; read between frames.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/script/json_out.h"
#include "engine/core/log.h"

namespace app {

class Snapshots {
public:
    // Each `from` text met in a log line is written as its `to` ("/home/me/data" as
    // "<data-dir>").
    explicit Snapshots(std::vector<std::pair<std::string, std::string>> scrub = {});

    // The state now and the reports since the last Take. Key order:
    // label, frame, gameTime, realTime, physicsTime, timeScale, scene, levelState, inkRest,
    // rewardThisLevel, isTestMaxLevel, selectedUnitType, prefs, screens, units, events, then the
    // sections of world_sections.h.
    JsonOut Take(const std::string& label);

private:
    JsonOut events();
    std::string scrubbed(std::string text) const;

    std::vector<std::pair<std::string, std::string>> scrub_;
    engine::LogCapture log_;
    size_t logSeen_ = 0;
    size_t hostSeen_ = 0;
    size_t appEventsSeen_ = 0;
    size_t analyticsSeen_ = 0;
    size_t hapticsSeen_ = 0;
};

}  // namespace app
