/*
 * Resolves both header folders through one helper, which first judges the path as written, then
 * follows it on disk and judges the real place again.
 */
#include "app/script/script_folders.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

// Compares whole path components, so /a/runs is not inside /a/run although the strings share a
// beginning. The folder itself counts as inside.
bool inside(const fs::path& folder, const fs::path& path) {
    auto [folderEnd, pathAt] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}

fs::path resolve(const std::string& given, const char* field, const fs::path& scriptFile) {
    // An empty result means "not given"; RunScriptFile then falls back to its own choice.
    if (given.empty()) {
        return {};
    }
    const std::string where =
        scriptFile.filename().string() + ": \"" + field + "\" (\"" + given + "\")";
    if (fs::path(given).is_absolute()) {
        throw ScriptError(0, where + " must be a folder relative to the script's own folder");
    }
    std::error_code error;
    // The base is canonical too, as otherwise a link above the script would make the comparison
    // with the resolved folder fail.
    const fs::path base = fs::canonical(fs::absolute(scriptFile, error).parent_path(), error);
    if (error) {
        throw ScriptError(0, where + ": the script's folder cannot be found: " + error.message());
    }
    // Checked before the path is followed, so that a path out of the folder is refused as such
    // even where it leads nowhere.
    if (!inside(base, (base / given).lexically_normal())) {
        throw ScriptError(0, where + " leaves the script's folder");
    }
    const fs::path resolved = fs::canonical(base / given, error);
    if (error) {
        throw ScriptError(0, where + " does not exist");
    }
    // Only the canonical path shows where links lead, so the first check cannot replace this one.
    if (!inside(base, resolved)) {
        throw ScriptError(0, where + " leads out of the script's folder through a link");
    }
    if (!fs::is_directory(resolved, error)) {
        throw ScriptError(0, where + " is not a folder");
    }
    return resolved;
}

}  // namespace

ScriptFolders ResolveScriptFolders(const Script& script, const fs::path& scriptFile) {
    return {resolve(script.assets, "assets", scriptFile),
            resolve(script.dataDir, "dataDir", scriptFile)};
}

}  // namespace app
