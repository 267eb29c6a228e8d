// Recording the battle bot's run as a script that replays it: the raw pointer events at the input
// step of the frame they were applied in, the unit type the bot picks for a stroke (it sets the
// selection directly), and the answers the simulated host gave to advertisements at the moment
// they were asked for, written as waits, pointer steps at screen points, selections and
// "nextCall" answers. The replay starts from the same place: the recorded run's stored settings
// become the script's "prefs" and its seed the script's seed, and the replay boots like the
// recording did. Frame clock: the bot's fixed 1/60 s frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/bot/autoplay.h"
#include "app/script/json_out.h"
#include "app/script/script.h"
#include "app/script/script_session.h"

namespace app {

struct RecordedRun {
    std::string error;  // a boot that failed; nothing was played then
    inkhold::AutoplayReport report;
    Script script;
    JsonOut finalSnapshot = JsonOut::Null();  // as the replay's last snapshot ("end") reads
    int errorsLogged = 0;                     // errors in the log from the boot on
};

// Boots a session (its prefs and seed are replaced by the recording's), plays `levels` levels
// with the bot (its lines go to `out`) and records them.
RecordedRun RecordAutoplayRun(int levels, uint64_t seed, SessionOptions session, std::ostream& out);

// The command line's recording: writes the script to `scriptFile` and, when `dumpFile` is not
// empty, the final snapshot as one dump line there. Exit code 0; 1 when a file could not be
// written (and then nothing is said to be recorded); 2 when the boot failed or errors were logged
// during the run; else 1 when the bot stalled.
struct RecordFileOptions {
    int levels = 1;
    uint64_t seed = 1;
    std::filesystem::path scriptFile;
    std::filesystem::path dumpFile;
    SessionOptions session;
};
int RecordAutoplay(const RecordFileOptions& options, std::ostream& out);

}  // namespace app
