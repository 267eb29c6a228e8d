#include "engine/prefs/file_prefs_store.h"

#include <fcntl.h>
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

enum class ReadResult { Read, Missing, Failed };

ReadResult readWhole(const fs::path& file, std::string& text, int& error) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        error = errno;
        // ENOTDIR: a part of the path is a regular file, so there is no settings file either.
        return error == ENOENT || error == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    }
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        text.append(buffer, count);
    }
    error = std::ferror(in) ? errno : 0;
    std::fclose(in);
    return error == 0 ? ReadResult::Read : ReadResult::Failed;
}

// Writes the text and waits until it is on the disk. Answers what failed, or nothing; a file it
// created but could not finish is removed again.
std::optional<std::string> writeDurably(const fs::path& file, const std::string& text) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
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

fs::path FilePrefsStore::TemporaryFile() const {
    return file_.string() + ".tmp";
}

std::map<std::string, int32_t> FilePrefsStore::Load() {
    std::error_code error;
    fs::path temporary = TemporaryFile();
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

    std::string text;
    int readError = 0;
    switch (readWhole(file_, text, readError)) {
        case ReadResult::Missing:
            return {};
        case ReadResult::Failed:
            Log::Error(Str("prefs: could not read ", file_.string(), ": ", systemReason(readError),
                           "; starting from defaults"));
            return {};
        case ReadResult::Read:
            break;
    }
    ParsedPrefs parsed = ParsePrefsText(text, file_.string());
    if (!parsed.problem.empty()) {
        MoveAside(parsed.problem);
    }
    return parsed.values;
}

void FilePrefsStore::MoveAside(const std::string& problem) const {
    fs::path aside = freeName(file_.string() + ".damaged-" + DamagedCopyStamp(now_()));
    std::error_code error;
    fs::rename(file_, aside, error);
    if (error) {
        Log::Error(Str("prefs: ", file_.string(), " is damaged (", problem,
                       "); could not move it to ", aside.string(), ": ", error.message(),
                       "; starting from defaults, the next save replaces it"));
        return;
    }
    Log::Error(Str("prefs: ", file_.string(), " is damaged (", problem, "); moved it to ",
                   aside.string(), " and starting from defaults"));
}

bool FilePrefsStore::Save(const std::map<std::string, int32_t>& values) {
    auto fail = [&](const std::string& what) {
        Log::Error(Str("prefs: could not save ", file_.string(), ": ", what,
                       "; what was stored before is unchanged"));
        return false;
    };
    fs::path directory = file_.parent_path();
    std::error_code error;
    if (!directory.empty()) {
        fs::create_directories(directory, error);
        if (error) {
            return fail(
                Str("could not create the directory ", directory.string(), ": ", error.message()));
        }
    }
    fs::path temporary = TemporaryFile();
    if (std::optional<std::string> failure = writeDurably(temporary, RenderPrefsText(values))) {
        return fail(*failure);
    }
    if (std::rename(temporary.c_str(), file_.c_str()) != 0) {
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
