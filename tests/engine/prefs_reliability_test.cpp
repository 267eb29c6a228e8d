// The stored settings survive the process being killed in the middle of a save: a child process
// saves progress in a loop through the real file store and is killed at random moments; the file
// then always loads whole, holding the save before or after the interrupted one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/file_prefs_store.h"
#include "support/kill_trial.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Every key depends on the progress value, so a file mixing two saves shows in any key.
std::map<std::string, int32_t> progressValues(int32_t level) {
    std::map<std::string, int32_t> values{
        {"CurLevel", level}, {"Diamond", level * 10}, {"InkLevel", level % 7}};
    for (int slot = 0; slot < 24; ++slot) {
        values["UnitLevel" + std::to_string(slot)] = level + slot;
    }
    return values;
}

// The child: announces each value, then saves it; never returns.
void saveForever(const fs::path& file, int32_t first, int announce) {
    FilePrefsStore store(file);
    store.Load();  // as the game does at start-up, which clears an interrupted save
    for (int32_t level = first;; ++level) {
        testing_support::Announce(announce, level);
        store.Save(progressValues(level));
    }
}

bool anyDamagedFile(const fs::path& directory) {
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(PrefsKillDuringSave, FileHoldsTheSaveBeforeOrAfterTheInterruptedOne) {
    Log::SetConsoleEnabled(false);
    const fs::path directory =
        fs::temp_directory_path() / ("inkhold-kill-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    const fs::path file = directory / "prefs.json";
    ASSERT_TRUE(FilePrefsStore(file).Save(progressValues(0)));

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicroseconds(0, 5000);
    int32_t stored = 0;
    int trialsWithSaves = 0;
    int killedMidWrite = 0;  // a temporary file was left behind
    constexpr int kTrials = 240;
    for (int trial = 0; trial < kTrials; ++trial) {
        std::vector<int32_t> announced = testing_support::RunAndKill(
            [&](int announce) { saveForever(file, stored + 1, announce); },
            std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_FALSE(HasFailure()) << "trial " << trial;

        LogCapture log;
        std::map<std::string, int32_t> loaded = FilePrefsStore(file).Load();
        const int32_t last = announced.empty() ? stored : announced.back();
        ASSERT_FALSE(loaded.empty()) << "trial " << trial << ": defaults while a good file existed";
        const int32_t level = loaded["CurLevel"];
        ASSERT_TRUE(level == last || level == last - 1 || (announced.empty() && level == stored))
            << "trial " << trial << ": last announced " << last << ", file holds " << level;
        ASSERT_EQ(loaded, progressValues(level)) << "trial " << trial << ": a mix of two saves";
        ASSERT_EQ(log.Count(LogLevel::Error, ""), 0) << "trial " << trial;
        ASSERT_FALSE(fs::exists(FilePrefsStore(file).TemporaryFile()));
        ASSERT_FALSE(anyDamagedFile(directory)) << "trial " << trial;
        trialsWithSaves += level > stored ? 1 : 0;
        killedMidWrite += log.Count(LogLevel::Warning, "interrupted save");
        stored = level;
    }
    // The delays must reach into the saves themselves, and some kills must land while a save is
    // being written (a temporary file left behind), or the test proves nothing. Writing, flushing
    // and renaming take most of each save, so most trials land there (about 160 of 240).
    EXPECT_GT(trialsWithSaves, kTrials / 4);
    EXPECT_GT(killedMidWrite, 0);
    RecordProperty("trials", kTrials);
    RecordProperty("killedMidWrite", killedMidWrite);
    std::printf("%d trials, %d with saves, %d killed in the middle of writing\n", kTrials,
                trialsWithSaves, killedMidWrite);
    fs::remove_all(directory);
}

}  // namespace
}  // namespace engine
