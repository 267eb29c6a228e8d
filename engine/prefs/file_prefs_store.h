// Stored settings in one JSON file: an object of key -> integer, keys sorted, one per line. Saves
// are atomic (a temporary file beside it, flushed to disk, renamed over it), so after a crash the
// file holds either the old or the new values, never half of them. When the path is a symbolic
// link, the file it leads to is read and replaced, and the link stays. Owned by the Prefs facade.
// Main thread only; the wall clock is read only to stamp the names of copies kept aside.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_store.h"

namespace engine {

class FilePrefsStore : public PrefsStore {
public:
    // Seconds since the epoch; tests pass a fixed time to know the damaged file's name.
    using WallClock = std::function<std::time_t()>;

    // `now` defaults to the system clock.
    explicit FilePrefsStore(std::filesystem::path file, WallClock now = {});

    // A missing file (or a link to one) is an empty map. A damaged one (not JSON, not an object,
    // a value that is not a 32-bit integer) is moved aside to "<file>.damaged-YYYYMMDD-HHMMSS"
    // (UTC; "-1", "-2", ... added if that name is taken), reported as an error, and Load answers
    // an empty map so the game starts from defaults. A file that is there but cannot be read
    // (permission denied, an I/O error, a link chain without end) or is not a regular file (a
    // FIFO, a device, a directory) is reported once and left alone: Load answers an empty map and
    // the store keeps the run in memory only (see MemoryOnlyReason). The file is opened without
    // waiting, so a FIFO cannot stall the start. A temporary file left by an interrupted save is
    // removed.
    std::map<std::string, int32_t> Load() override;
    // Creates the directory if needed. On failure reports the file and the system's reason and
    // leaves the file as it was. Writes nothing while the run is memory-only.
    bool Save(const std::map<std::string, int32_t>& values) override;
    std::string Describe() const override { return "file " + file_.string(); }
    std::string MemoryOnlyReason() const override { return memoryOnlyReason_; }
    // Copies the file to "<file>.<tag>-YYYYMMDD-HHMMSS" (a free name, as for a damaged file).
    std::string KeepCopy(std::string_view tag) override;

    const std::filesystem::path& File() const { return file_; }
    // The file the data lives in: File(), or where its chain of symbolic links ends (which may
    // not exist yet).
    std::filesystem::path TargetFile() const;
    // "<target file>.tmp": written first, then renamed over the target file.
    std::filesystem::path TemporaryFile() const;

private:
    void moveAside(const std::filesystem::path& target, const std::string& problem) const;
    void keepInMemory(const std::string& reason);

    std::filesystem::path file_;
    WallClock now_;
    std::string memoryOnlyReason_;
};

}  // namespace engine
