// Where a script's header says the run's content and data live ("assets", "dataDir"): folders
// relative to the script's own folder. Header paths are untrusted input (a script may come with a
// bug report): one that is absolute, leaves the script's folder (through "..", or a link that
// points out of it) or names no folder is refused. Read once, before the run boots.
#pragma once

#include <filesystem>

#include "app/script/script.h"

namespace app {

struct ScriptFolders {
    std::filesystem::path assets;  // empty: the header names none
    std::filesystem::path data;
};

// Throws ScriptError (step 0) naming the script file and the header field.
ScriptFolders ResolveScriptFolders(const Script& script, const std::filesystem::path& scriptFile);

}  // namespace app
