// Runs a script: starts a session for it (script_session.h), does its steps one after the other
// on the frame loop, and takes its snapshots (one per snapshot step and one at the end). The
// frames run on the script's frame time; waits for seconds and conditions read the clocks the
// frames advance. Main thread only; the run takes over the engine until it returns.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/script/json_out.h"
#include "app/script/script.h"
#include "app/script/script_session.h"

namespace app {

// Exit codes of a scripted run (the app's: 0 done, 2 content or usage error, 1 anything else).
constexpr int kScriptDone = 0;
constexpr int kScriptOtherError = 1;
constexpr int kScriptBadStep = 2;  // a script that cannot be read or a step that cannot be done
constexpr int kScriptContentError = 2;  // steps that all ran, but errors were logged on the way
constexpr int kScriptWaitFailed = 3;    // a wait that did not end in time

struct ScriptOutcome {
    int exitCode = kScriptDone;
    std::string error;     // "step 4 (click): no UI object at ..."; empty when done
    int frames = 0;        // frames the steps ran
    int errorsLogged = 0;  // errors in the log from the boot to the last snapshot
    // One per snapshot step, then the last one: labelled "end", or "failed at step N".
    std::vector<JsonOut> snapshots;
};

// `session` says where and how to boot; the script's own settings, seed and scene are added to
// it (a seed or first scene already in `session` wins over the script's). The folders its header
// names are not read here: `session` has them (RunScriptFile resolves them).
ScriptOutcome RunScript(const Script& script, SessionOptions session);

// The command line's run: reads and runs the script file, writes every snapshot as one line to
// `dump` (when not empty), prints a summary to `out` (with the last snapshot when the run failed
// or there is no dump file) and answers the exit code. The folders the script's header names
// (script_folders.h) are used where `session` has none from the command line.
struct ScriptFileOptions {
    std::filesystem::path script;
    std::filesystem::path dump;
    SessionOptions session;  // an empty assetsRoot: none given on the command line
    // The content when neither the command line nor the script names one.
    std::filesystem::path defaultAssets = "assets";
};
int RunScriptFile(const ScriptFileOptions& options, std::ostream& out);

}  // namespace app
