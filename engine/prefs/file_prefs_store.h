// Stored settings in one JSON file: an object of key -> integer, keys sorted, one per line. Saves
// are atomic (a temporary file beside it, flushed to disk, renamed over it), so after a crash the
// file holds either the old or the new values, never half of them. Owned by the Prefs facade.
// Main thread only; the wall clock is read only to stamp the name of a damaged file moved aside.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>

#include "engine/prefs/prefs_store.h"

namespace engine {

class FilePrefsStore : public PrefsStore {
public:
    // Seconds since the epoch; tests pass a fixed time to know the damaged file's name.
    using WallClock = std::function<std::time_t()>;

    // `now` defaults to the system clock.
    explicit FilePrefsStore(std::filesystem::path file, WallClock now = {});

    // A missing file is an empty map. A damaged one (not JSON, not an object, a value that is not
    // a 32-bit integer) is moved aside to "<file>.damaged-YYYYMMDD-HHMMSS" (UTC; "-1", "-2", ...
    // added if that name is taken), reported as an error, and Load answers an empty map so the
    // game starts from defaults. A temporary file left by an interrupted save is removed.
    std::map<std::string, int32_t> Load() override;
    // Creates the directory if needed. On failure reports the file and the system's reason and
    // leaves the file as it was.
    bool Save(const std::map<std::string, int32_t>& values) override;
    std::string Describe() const override { return "file " + file_.string(); }

    const std::filesystem::path& File() const { return file_; }
    // "<file>.tmp": written first, then renamed over the file.
    std::filesystem::path TemporaryFile() const;

private:
    void MoveAside(const std::string& problem) const;

    std::filesystem::path file_;
    WallClock now_;
};

}  // namespace engine
