/*
 * Tests a process-wide set of named 32-bit integers, the memory and file stores that can sit
 * behind it, and the choice of the default data directory from the environment. Handing a store to
 * UseStore loads its values into memory; reads are answered from there, and a change saves the
 * whole map back through the store, at once or when the outermost batch ends. Because that state
 * is static, the fixtures reset it around each test. The file tests point a store at a private
 * temporary directory with a fixed clock, then inspect the bytes on disk or load them through a
 * second store.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/data_directory.h"
#include "engine/prefs/file_prefs_store.h"
#include "engine/prefs/memory_prefs_store.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, because the iterator over a failed stream
// equals the end iterator at once. Binary mode keeps line ends exactly as they were written.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line of a test already sees the content. An existing file is truncated; missing parent
// directories are not made.
void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class PrefsTest : public ::testing::Test {
protected:
    // Resetting before as well as after keeps a test independent of whatever used the static state
    // earlier in the same process.
    void SetUp() override { Prefs::Reset(); }
    void TearDown() override { Prefs::Reset(); }
};

TEST_F(PrefsTest, AbsentKeyGivesTheDefault) {
    EXPECT_EQ(Prefs::Store().Describe(), "memory");
    EXPECT_FALSE(Prefs::HasKey("level"));
    EXPECT_EQ(Prefs::GetInt("level"), 0);
    EXPECT_EQ(Prefs::GetInt("level", 5), 5);
    // A stored 0 differs from an absent key: HasKey turns true, and the caller's default of 5 no
    // longer applies.
    Prefs::SetInt("level", 0);
    EXPECT_TRUE(Prefs::HasKey("level"));
    EXPECT_EQ(Prefs::GetInt("level", 5), 0);
}

TEST_F(PrefsTest, EveryChangeIsWrittenThroughAndNoOpsAreNot) {
    auto owned = std::make_unique<MemoryPrefsStore>(std::map<std::string, int32_t>{{"level", 2}});
    // The reference is taken before the move, since UseStore takes over the unique_ptr. Moving the
    // pointer does not move the object, so the test can go on watching the store that Prefs now
    // owns.
    MemoryPrefsStore& store = *owned;
    Prefs::UseStore(std::move(owned));
    EXPECT_EQ(Prefs::GetInt("level"), 2);
    // Loading the initial values is not a save.
    EXPECT_EQ(store.SaveCount(), 0);

    Prefs::SetInt("level", 3);
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_EQ(store.LastSaved(), (std::map<std::string, int32_t>{{"level", 3}}));

    // Neither line changes the map: level is already 3 and the other key was never set. The count
    // therefore stays at 1.
    Prefs::SetInt("level", 3);
    Prefs::DeleteKey("absent");
    EXPECT_EQ(store.SaveCount(), 1);

    Prefs::SetInt("coins", -40);
    EXPECT_EQ(store.SaveCount(), 2);
    EXPECT_EQ(store.LastSaved(), (std::map<std::string, int32_t>{{"coins", -40}, {"level", 3}}));

    Prefs::DeleteKey("level");
    EXPECT_EQ(store.LastSaved(), (std::map<std::string, int32_t>{{"coins", -40}}));
    Prefs::DeleteAll();
    EXPECT_TRUE(store.LastSaved().empty());
    // The four saves are level set to 3, coins set to -40, level deleted, and everything deleted.
    // A second DeleteAll finds an empty map and adds none.
    EXPECT_EQ(store.SaveCount(), 4);
    Prefs::DeleteAll();
    EXPECT_EQ(store.SaveCount(), 4);
    EXPECT_FALSE(Prefs::HasKey("coins"));
}

// A batch lasts as long as its object, so the braces in this test decide when saving happens.
TEST_F(PrefsTest, ABatchSavesItsChangesOnceAtTheEndOfTheOutermost) {
    auto owned = std::make_unique<MemoryPrefsStore>(std::map<std::string, int32_t>{{"coins", 9}});
    MemoryPrefsStore& store = *owned;
    Prefs::UseStore(std::move(owned));
    {
        Prefs::Batch purchase;
        Prefs::SetInt("coins", 4);
        {
            Prefs::Batch inner;
            // The inner batch ends just below without saving; its change waits for the outer one,
            // and both reach the store in a single map.
            Prefs::SetInt("level", 2);
        }
        EXPECT_EQ(Prefs::GetInt("coins"), 4);  // held in memory, seen at once
        EXPECT_EQ(Prefs::GetInt("level"), 2);
        EXPECT_EQ(store.SaveCount(), 0);
    }
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_EQ(store.LastSaved(), (std::map<std::string, int32_t>{{"coins", 4}, {"level", 2}}));
    {
        Prefs::Batch nothing;
        // The value is already 4, so the batch ends with nothing to save.
        Prefs::SetInt("coins", 4);
    }
    EXPECT_EQ(store.SaveCount(), 1);
    Prefs::SetInt("coins", 5);  // outside a batch, written through again
    EXPECT_EQ(store.SaveCount(), 2);
}

TEST_F(PrefsTest, ResetDropsValuesAndStore) {
    Prefs::UseStore(std::make_unique<MemoryPrefsStore>(std::map<std::string, int32_t>{{"a", 1}}));
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("a"));
    // The cast to a reference throws std::bad_cast if the store has another type, so this line
    // also checks that Reset put a memory store back.
    EXPECT_EQ(dynamic_cast<MemoryPrefsStore&>(Prefs::Store()).LastSaved().size(), 0u);
}

// Each test gets its own directory, so suites may run in parallel processes.
class FilePrefsTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "inkhold-prefs-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
        // writable buffer. Afterwards the string holds the name of the directory that was made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.json";
    }
    void TearDown() override {
        // Prefs lets go of its store before the directory under that store is removed.
        PrefsTest::TearDown();
        // With an error code passed in, remove_all reports a failed cleanup there instead of
        // throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // 2024-03-01 12:00:00 UTC.
    static constexpr std::time_t kNow = 1709294400;
    // The path is read at the time of the call, so a test that wants another file must assign
    // file_ first. The fixed clock makes the time stamp in the names of set-aside and copied files
    // predictable: 20240301-120000.
    std::unique_ptr<FilePrefsStore> store() const {
        return std::make_unique<FilePrefsStore>(file_, [] { return kNow; });
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(FilePrefsTest, RoundTripThroughASortedReadableFile) {
    file_ = dir_ / "data" / "inkhold" / "prefs.json";  // made on the first save
    Prefs::UseStore(store());
    Prefs::SetInt("level", 12);
    // The two ends of the 32-bit range and a key with quotes check number formatting and escaping.
    // The expected text lists the keys in order, not as they were set.
    Prefs::SetInt("coins", INT32_MIN);
    Prefs::SetInt("say \"hi\"", INT32_MAX);
    EXPECT_EQ(readFile(file_),
              "{\n"
              "  \"coins\": -2147483648,\n"
              "  \"level\": 12,\n"
              "  \"say \\\"hi\\\"\": 2147483647\n"
              "}\n");
    EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));

    // A fresh store over the same path replaces the first, so the values below come from disk and
    // not from what was held in memory.
    Prefs::UseStore(store());
    EXPECT_EQ(Prefs::GetInt("level"), 12);
    EXPECT_EQ(Prefs::GetInt("coins"), INT32_MIN);
    EXPECT_EQ(Prefs::GetInt("say \"hi\""), INT32_MAX);

    Prefs::DeleteAll();
    EXPECT_EQ(readFile(file_), "{}\n");
    EXPECT_TRUE(store()->Load().empty());
}

TEST_F(FilePrefsTest, MissingFileIsEmptyWithoutAnError) {
    LogCapture log;
    EXPECT_TRUE(store()->Load().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

// New content goes to a .tmp file beside the real one, so an interrupted write can damage only the
// .tmp. Loading ignores and removes such a leftover, and as no value changes, the good file keeps
// its exact bytes.
TEST_F(FilePrefsTest, CrashMidWriteLeavesTheOldFile) {
    const std::string good = "{\n  \"coins\": 50,\n  \"level\": 3\n}\n";
    writeFile(file_, good);
    writeFile(file_.string() + ".tmp", "{\n  \"coins\": 9");  // the write that never finished
    Prefs::UseStore(store());
    EXPECT_EQ(Prefs::GetInt("coins"), 50);
    EXPECT_EQ(Prefs::GetInt("level"), 3);
    EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
    EXPECT_EQ(readFile(file_), good);
}

TEST_F(FilePrefsTest, DamagedFileIsMovedAsideAndDefaultsUsed) {
    struct Case {
        const char* content;
        const char* problem;
    };
    // Each content is paired with text the log line must contain. The first is 11 characters long,
    // so the missing brace is reported at column 12; the last number is one more than INT32_MAX.
    const Case cases[] = {
        {"{\"coins\": 5", "line 1, column 12"},
        {"", "line 1, column 1"},
        {"[1, 2]", "expected an object, found an array"},
        {"{\"coins\": \"50\"}", "\"coins\" is not a 32-bit integer: \"50\""},
        {"{\"level\": 1, \"coins\": 2.5}", "\"coins\" is not a 32-bit integer: 2.5"},
        {"{\"coins\": 2147483648}", "\"coins\" is not a 32-bit integer: 2147483648"},
    };
    const fs::path aside = file_.string() + ".damaged-20240301-120000";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile(file_, c.content);
        LogCapture log;
        Prefs::UseStore(store());
        // One bad value rejects the whole file: in the fifth case level is a valid 1, yet it is
        // not kept.
        EXPECT_FALSE(Prefs::HasKey("level"));
        EXPECT_FALSE(Prefs::HasKey("coins"));
        // An assertion that stops the test, because the lines below index the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_NE(line.find("moved it to " + aside.string()), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(readFile(aside), c.content);

        Prefs::SetInt("level", 1);  // the game goes on and saves a good file
        EXPECT_EQ(store()->Load(), (std::map<std::string, int32_t>{{"level", 1}}));
        // Without this the next case would find the name taken and get a numbered one, as
        // DamagedFileDoesNotReplaceAnEarlierOne shows.
        fs::remove(aside);
    }
}

// When the stamped name is taken, a counter is added and raised until a name is free: here the
// plain name and -1 exist, so the file lands at -2.
TEST_F(FilePrefsTest, DamagedFileDoesNotReplaceAnEarlierOne) {
    const std::string stamp = file_.string() + ".damaged-20240301-120000";
    writeFile(stamp, "first");
    writeFile(stamp + "-1", "second");
    writeFile(file_, "third");
    LogCapture log;
    EXPECT_TRUE(store()->Load().empty());
    EXPECT_EQ(readFile(stamp), "first");
    EXPECT_EQ(readFile(stamp + "-1"), "second");
    EXPECT_EQ(readFile(stamp + "-2"), "third");
    EXPECT_EQ(log.Count(LogLevel::Error, "moved it to " + stamp + "-2"), 1);
}

TEST_F(FilePrefsTest, FailedSaveIsReportedAndValuesStayInMemory) {
    const fs::path blocker = dir_ / "blocker";
    writeFile(blocker, "a regular file, so nothing can be made inside it");
    file_ = blocker / "prefs.json";
    LogCapture log;
    Prefs::UseStore(store());
    // A path that runs through a regular file counts as a missing file on loading; the trouble is
    // reported only when a save is tried.
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);

    Prefs::SetInt("level", 4);
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    EXPECT_EQ(log.Count(LogLevel::Error, "could not save " + file_.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Not a directory"), 1);
    // Calling the store directly shows that it also tells its caller of the failure, besides
    // logging it.
    EXPECT_FALSE(Prefs::Store().Save({{"level", 4}}));
}

TEST_F(FilePrefsTest, FailedSaveKeepsTheOldFileAndIsRetriedOnTheNextChange) {
    const std::string good = "{\n  \"coins\": 50,\n  \"level\": 3\n}\n";
    writeFile(file_, good);
    Prefs::UseStore(store());
    // A directory where the temporary file goes: the write fails even for root.
    const fs::path temporary = file_.string() + ".tmp";
    // Loading clears a leftover .tmp, so the obstacle is put there only after UseStore.
    fs::create_directory(temporary);

    LogCapture log;
    Prefs::SetInt("level", 4);
    EXPECT_EQ(log.Count(LogLevel::Error, "could not save " + file_.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Is a directory"), 1);
    EXPECT_EQ(readFile(file_), good);
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    EXPECT_EQ(Prefs::GetInt("coins"), 50);

    // With the obstacle gone, a set that would otherwise be a no-op must save, because the last
    // attempt failed. The whole map is written, so coins is there too.
    fs::remove(temporary);
    Prefs::SetInt("level", 4);  // the same value, but the file is behind
    EXPECT_EQ(store()->Load(), (std::map<std::string, int32_t>{{"coins", 50}, {"level", 4}}));
}

// Something that exists but cannot be loaded may still hold the player's data, so the store must
// neither replace it nor move it aside; it works in memory and gives the reason once.
TEST_F(FilePrefsTest, AFileThatIsThereButCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"directory", [](const fs::path& f) { fs::create_directory(f); }, "is a directory"},
        // Opening a FIFO to read would wait for a writer without end.
        {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "is a named pipe (FIFO)"},
        {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "is a character device"},
        {"link loop",
         [](const fs::path& f) {
             // Two links that name each other, so following either never ends. The targets are
             // bare file names, which resolve in the directory that holds the links.
             fs::create_symlink(f.filename().string() + "-b", f);
             fs::create_symlink(f.filename(), f.string() + "-b");
         },
         "could not read it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file_ = dir_ / (std::string(c.name) + ".json");
        c.make(file_);
        // symlink_status looks at the entry itself without following it, so for the device and the
        // loop the later comparison proves that the link is still a link.
        const fs::file_status before = fs::symlink_status(file_);
        LogCapture log;
        Prefs::UseStore(store());
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("in memory only"), std::string::npos) << line;
        EXPECT_NE(Prefs::Store().MemoryOnlyReason().find(c.reason), std::string::npos);

        Prefs::SetInt("level", 7);
        Prefs::SetInt("coins", 3);
        EXPECT_EQ(Prefs::GetInt("level"), 7);  // the run goes on in memory
        EXPECT_EQ(log.Lines().size(), 1u) << "said once, not at every save";
        EXPECT_EQ(fs::symlink_status(file_).type(), before.type());
        EXPECT_FALSE(fs::exists(fs::symlink_status(file_.string() + ".tmp")));
        EXPECT_EQ(Prefs::KeepCopy("out-of-range"), "");
    }
    // Five entries are the directory, the FIFO, the device link and the two links of the loop.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 5)
        << "nothing was added beside them";
}

TEST_F(FilePrefsTest, AnUnreadableRegularFileIsLeftAsItIs) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    writeFile(file_, "{\"level\": 30}");
    fs::permissions(file_, fs::perms::none);
    LogCapture log;
    Prefs::UseStore(store());
    EXPECT_EQ(log.Count(LogLevel::Error, "Permission denied"), 1);
    // Replacing a file by renaming another over it needs rights on the directory, not on the file,
    // so the missing permissions alone would not protect the old content.
    Prefs::SetInt("level", 1);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(file_), "{\"level\": 30}");
}

TEST_F(FilePrefsTest, ALinkedFileIsWrittenThroughAndTheLinkStays) {
    fs::create_directory(dir_ / "real");
    struct Case {
        const char* name;
        fs::path linkTarget;  // as written in the link
        fs::path target;      // where the data lives
        bool exists;
    };
    // A relative target resolves from the directory of the link, so real/b.json means the one
    // under dir_. The dangling case has no data yet, and the first save must create its target.
    const Case cases[] = {
        {"absolute", dir_ / "real" / "a.json", dir_ / "real" / "a.json", true},
        {"relative", "real/b.json", dir_ / "real" / "b.json", true},
        {"dangling", "real/c.json", dir_ / "real" / "c.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file_ = dir_ / (std::string(c.name) + ".json");
        fs::create_symlink(c.linkTarget, file_);
        if (c.exists) {
            writeFile(c.target, "{\"coins\": 50}");
        }
        Prefs::UseStore(store());
        EXPECT_EQ(Prefs::GetInt("coins", -1), c.exists ? 50 : -1);
        Prefs::SetInt("coins", 60);
        // Renaming a new file onto the link's own path would turn the link into a regular file, so
        // the save has to go to the target.
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(fs::read_symlink(file_), c.linkTarget);
        EXPECT_EQ(readFile(c.target), "{\n  \"coins\": 60\n}\n");
        EXPECT_FALSE(fs::exists(c.target.string() + ".tmp"));
    }
}

TEST_F(FilePrefsTest, ADamagedFileBehindALinkIsMovedAsideBesideItsTarget) {
    fs::create_directory(dir_ / "real");
    const fs::path target = dir_ / "real" / "prefs.json";
    writeFile(target, "{\"coins\": ");
    fs::create_symlink(target, file_);
    Prefs::UseStore(store());
    // Moving the target away leaves the link dangling; the next save then creates the target again
    // through it.
    EXPECT_EQ(readFile(target.string() + ".damaged-20240301-120000"), "{\"coins\": ");
    Prefs::SetInt("coins", 1);
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(readFile(target), "{\n  \"coins\": 1\n}\n");
}

TEST_F(FilePrefsTest, KeepCopyLeavesTheFileAndACopyBesideIt) {
    const std::string old = "{\"level\": 0}";
    writeFile(file_, old);
    writeFile(file_.string() + ".out-of-range-20240301-120000", "an earlier copy");
    Prefs::UseStore(store());
    const std::string copy = Prefs::KeepCopy("out-of-range");
    // The stamped name is taken by the earlier copy, so this one gets -1. Unlike a damaged file,
    // the original stays in place.
    EXPECT_EQ(copy, file_.string() + ".out-of-range-20240301-120000-1");
    EXPECT_EQ(readFile(copy), old);
    EXPECT_EQ(readFile(file_), old);
    EXPECT_EQ(readFile(file_.string() + ".out-of-range-20240301-120000"), "an earlier copy");

    file_ = dir_ / "never-saved.json";
    Prefs::UseStore(store());
    EXPECT_EQ(Prefs::KeepCopy("out-of-range"), "");
}

// Sets an environment variable (null: unsets it) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // The old value is copied into a string because the pointer from getenv may not
            // survive the setenv that follows.
            old_ = old;
        }
        set(value);
    }
    // Puts back the earlier value, or unsets the variable if it was not set before.
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }

private:
    void set(const char* value) {
        if (value) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectory, FollowsTheXdgRules) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME wins. A relative one is ignored in favour of .local/share under
    // HOME, and when HOME is unset or relative too, the result is a directory under the current
    // one.
    const Case cases[] = {
        {"/data", "/home/me", "/data/inkhold"},
        {"", "/home/me", "/home/me/.local/share/inkhold"},
        {nullptr, "/home/me", "/home/me/.local/share/inkhold"},
        {"relative/data", "/home/me", "/home/me/.local/share/inkhold"},
        {nullptr, nullptr, "./inkhold-data"},
        {nullptr, "relative", "./inkhold-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both variables are restored at the end of each turn, so no case sees the values of the
        // one before.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDirectory(), fs::path(c.expected));
    }
}

}  // namespace
}  // namespace engine
