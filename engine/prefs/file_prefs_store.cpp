#include "engine/prefs/file_prefs_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_text.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

// As many links as the system itself follows before it gives up on a chain.
constexpr int kMaxLinks = 40;

struct ReadOutcome {
    enum Kind { Read, Missing, Unreadable } kind = Read;
    std::string text;
    std::string reason;  // why it is unreadable
};

const char* describeFileType(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "an unknown kind of file";
}

// Opens without waiting (a FIFO would block until a writer came) and reads only a regular file,
// so neither a FIFO nor a device can stall the start or be read without end.
ReadOutcome readWhole(const fs::path& file) {
    ReadOutcome outcome;
    int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        int error = errno;
        // ENOTDIR: a part of the path is a regular file, so there is no settings file either.
        if (error == ENOENT || error == ENOTDIR) {
            outcome.kind = ReadOutcome::Missing;
        } else {
            outcome.kind = ReadOutcome::Unreadable;
            outcome.reason = Str("could not read it: ", systemReason(error));
        }
        return outcome;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        outcome.kind = ReadOutcome::Unreadable;
        outcome.reason = Str("could not read it: ", systemReason(errno));
    } else if (!S_ISREG(info.st_mode)) {
        outcome.kind = ReadOutcome::Unreadable;
        outcome.reason = Str("it is ", describeFileType(info.st_mode), ", not a regular file");
    } else {
        char buffer[4096];
        for (;;) {
            ssize_t count = ::read(descriptor, buffer, sizeof buffer);
            if (count > 0) {
                outcome.text.append(buffer, static_cast<size_t>(count));
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                outcome.kind = ReadOutcome::Unreadable;
                outcome.reason = Str("could not read it: ", systemReason(errno));
                outcome.text.clear();
                break;
            }
        }
    }
    ::close(descriptor);
    return outcome;
}

enum class Existing { Replace, Keep };

// Writes the text and waits until it is on the disk. Answers what failed, or nothing; a file it
// created but could not finish is removed again. With Existing::Keep a file already there is left
// alone and the write fails.
std::optional<std::string> writeDurably(const fs::path& file, const std::string& text,
                                        Existing existing = Existing::Replace) {
    std::FILE* out = std::fopen(file.c_str(), existing == Existing::Keep ? "wbx" : "wb");
    if (out == nullptr) {
        return Str("could not create ", file.string(), ": ", systemReason(errno));
    }
    std::optional<std::string> failure;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        failure = Str("could not write ", file.string(), ": ", systemReason(errno));
    } else if (::fsync(::fileno(out)) != 0) {
        failure = Str("could not flush ", file.string(), " to disk: ", systemReason(errno));
    }
    if (std::fclose(out) != 0 && !failure) {
        failure = Str("could not close ", file.string(), ": ", systemReason(errno));
    }
    if (failure) {
        std::error_code ignored;  // the failure reported is the write's, not the clean-up's
        fs::remove(file, ignored);
    }
    return failure;
}

// The rename is only durable once the directory entry itself is on the disk.
std::optional<std::string> syncDirectory(const fs::path& directory) {
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) {
        return Str("could not open ", directory.string(), ": ", systemReason(errno));
    }
    std::optional<std::string> failure;
    if (::fsync(descriptor) != 0) {
        failure = Str("could not flush ", directory.string(), " to disk: ", systemReason(errno));
    }
    ::close(descriptor);
    return failure;
}

fs::path freeName(const fs::path& base) {
    fs::path candidate = base;
    std::error_code error;
    for (int suffix = 1; fs::exists(fs::symlink_status(candidate, error)); ++suffix) {
        candidate = base.string() + "-" + std::to_string(suffix);
    }
    return candidate;
}

}  // namespace

FilePrefsStore::FilePrefsStore(fs::path file, WallClock now)
    : file_(std::move(file)), now_(std::move(now)) {
    if (!now_) {
        now_ = [] { return std::time(nullptr); };
    }
}

fs::path FilePrefsStore::TargetFile() const {
    fs::path target = file_;
    std::error_code error;
    for (int link = 0; link < kMaxLinks && fs::is_symlink(fs::symlink_status(target, error));
         ++link) {
        fs::path next = fs::read_symlink(target, error);
        if (error) {
            break;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

fs::path FilePrefsStore::TemporaryFile() const {
    return TargetFile().string() + ".tmp";
}

std::map<std::string, int32_t> FilePrefsStore::Load() {
    memoryOnlyReason_.clear();
    std::error_code error;
    const fs::path target = TargetFile();
    fs::path temporary = target.string() + ".tmp";
    // A temporary file is only renamed once complete, so one still here was never finished.
    if (fs::exists(fs::symlink_status(temporary, error))) {
        if (fs::remove(temporary, error)) {
            Log::Warning(
                Str("prefs: removed ", temporary.string(), ", left by an interrupted save"));
        } else {
            Log::Warning(Str("prefs: could not remove ", temporary.string(),
                             ", left by an interrupted save: ", error.message()));
        }
    }

    ReadOutcome read = readWhole(target);
    switch (read.kind) {
        case ReadOutcome::Missing:
            return {};
        case ReadOutcome::Unreadable:
            keepInMemory(target == file_
                             ? read.reason
                             : Str(read.reason, " (", target.string(), ", where the link leads)"));
            return {};
        case ReadOutcome::Read:
            break;
    }
    ParsedPrefs parsed = ParsePrefsText(read.text, file_.string());
    if (!parsed.problem.empty()) {
        moveAside(target, parsed.problem);
    }
    return parsed.values;
}

void FilePrefsStore::keepInMemory(const std::string& reason) {
    memoryOnlyReason_ = Str(file_.string(), ": ", reason);
    Log::Error(Str("prefs: ", memoryOnlyReason_,
                   "; starting from defaults and keeping this run's settings in memory only: "
                   "nothing is saved to that file, which is left as it is"));
}

void FilePrefsStore::moveAside(const fs::path& target, const std::string& problem) const {
    fs::path aside = freeName(target.string() + ".damaged-" + DamagedCopyStamp(now_()));
    std::error_code error;
    fs::rename(target, aside, error);
    if (error) {
        Log::Error(Str("prefs: ", file_.string(), " is damaged (", problem,
                       "); could not move it to ", aside.string(), ": ", error.message(),
                       "; starting from defaults, the next save replaces it"));
        return;
    }
    Log::Error(Str("prefs: ", file_.string(), " is damaged (", problem, "); moved it to ",
                   aside.string(), " and starting from defaults"));
}

std::string FilePrefsStore::KeepCopy(std::string_view tag) {
    const fs::path target = TargetFile();
    std::error_code error;
    if (!memoryOnlyReason_.empty() || !fs::is_regular_file(target, error)) {
        return {};
    }
    fs::path copy = freeName(Str(target.string(), ".", tag, "-", DamagedCopyStamp(now_())));
    // Copied through stdio rather than fs::copy_file, whose fallback brings the whole of the
    // library's file streams into the web page's program.
    ReadOutcome read = readWhole(target);
    std::optional<std::string> failure;
    if (read.kind == ReadOutcome::Read) {
        failure = writeDurably(copy, read.text, Existing::Keep);
    } else {
        failure = read.kind == ReadOutcome::Missing ? "it is gone" : read.reason;
    }
    if (failure) {
        Log::Error(Str("prefs: could not keep a copy of ", file_.string(), " as ", copy.string(),
                       ": ", *failure));
        return {};
    }
    return copy.string();
}

bool FilePrefsStore::Save(const std::map<std::string, int32_t>& values) {
    if (!memoryOnlyReason_.empty()) {
        return false;
    }
    auto fail = [&](const std::string& what) {
        Log::Error(Str("prefs: could not save ", file_.string(), ": ", what,
                       "; what was stored before is unchanged"));
        return false;
    };
    const fs::path target = TargetFile();
    fs::path directory = target.parent_path();
    std::error_code error;
    if (!directory.empty()) {
        fs::create_directories(directory, error);
        if (error) {
            return fail(
                Str("could not create the directory ", directory.string(), ": ", error.message()));
        }
    }
    fs::path temporary = target.string() + ".tmp";
    if (std::optional<std::string> failure = writeDurably(temporary, RenderPrefsText(values))) {
        return fail(*failure);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::string reason = systemReason(errno);
        fs::remove(temporary, error);
        return fail(Str("could not rename ", temporary.string(), " over it: ", reason));
    }
    if (std::optional<std::string> failure = syncDirectory(directory.empty() ? "." : directory)) {
        // The new values are in place; only their survival of a power cut is in doubt.
        Log::Warning(Str("prefs: saved ", file_.string(), " but ", *failure));
    }
    return true;
}

}  // namespace engine
