// Every input kept in fuzz/regressions/<target>/ (crashes the fuzzers once found, and hostile
// cases such as names that climb out of the content folder) is fed to the same entry function as
// its fuzzer: nothing may escape it, each is reported as an error that names the file it came
// from, except the few listed below that are sound data and must load without a word.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "support/game_test.h"

namespace {
namespace fs = std::filesystem;
using testing::HasSubstr;

struct Target {
    const char* name;
    std::function<std::vector<std::string>(std::string_view)> feed;
    // Each problem the entry meets names the file the input stands for.
    const char* source;
};

const Target kTargets[] = {
    {"tables", fuzzing::FeedTables, "Configs/"},
    {"template", fuzzing::FeedTemplate, "fuzz-input.json"},
    {"prefs", fuzzing::FeedPrefsFile, "prefs.json"},
    {"script", fuzzing::FeedScript, "fuzz-script.json"},
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Setting names that look like paths are only keys: the stored settings are one file whatever
// the names, and a script's settings go to that store, so these must load and write back as
// they are, with no error and no file of their own.
const std::set<std::string> kSoundData = {
    "prefs/keys-like-paths.json",
    "script/prefs-key-like-path.json",
};

class FuzzRegressionTest : public testing_support::GameTest,
                           public testing::WithParamInterface<Target> {};

TEST_P(FuzzRegressionTest, EachKeptInputEndsInACleanErrorOrLoadsAsSoundData) {
    const Target& target = GetParam();
    const fs::path folder = fs::path(INKHOLD_FUZZ_REGRESSIONS_DIR) / target.name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    fuzzing::SetUpOnce(INKHOLD_ASSETS_DIR);
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string input = readAll(entry.path());
        std::vector<std::string> problems;
        EXPECT_NO_THROW(problems = target.feed(input)) << entry.path();
        const std::string kept = std::string(target.name) + "/" + entry.path().filename().string();
        if (kSoundData.contains(kept)) {
            EXPECT_THAT(problems, testing::IsEmpty()) << kept;
        } else {
            EXPECT_THAT(problems, testing::Not(testing::IsEmpty())) << kept;
        }
        for (const std::string& problem : problems) {
            EXPECT_THAT(problem, HasSubstr(target.source)) << kept;
        }
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no kept inputs in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

const Target& targetNamed(std::string_view name) {
    for (const Target& target : kTargets) {
        if (target.name == name) {
            return target;
        }
    }
    throw std::invalid_argument("no fuzz target " + std::string(name));
}

// The faults the fuzzers found, each now a clean error of its reader.
struct Finding {
    const char* target;
    const char* file;
    const char* problem;
};

const Finding kFindings[] = {
    // The JSON reader threw past every caller on a number beyond a double.
    {"script", "number-too-large.json", "fuzz-script.json: a number too large to read"},
    {"prefs", "number-overflow.json", "is damaged (a number too large to read)"},
    {"template", "number-too-large.json", "fuzz-input.json: a number too large to read"},
    // A number beyond a float arrived as infinity, and a script written back did not read again.
    {"script", "point-beyond-float.json", "\"ground/1\" must be a list of 3 numbers"},
    {"template", "beyond-float.json", "/transform/position/0: a number too large"},
    // Nesting beyond the limit, kept small here; the deep inputs that crashed are made below.
    {"prefs", "nested-too-deep.json",
     "is damaged (line 1, column 268: arrays and objects nested deeper than 256 levels); moved"},
    {"tables", "nested-too-deep.json",
     "Configs/Level.json: line 1, column 257: arrays and objects nested deeper than 256 levels"},
    {"template", "nested-too-deep.json", "fuzz-input.json: line 1, column 298: arrays and"},
    {"template", "objects-too-deep.json", "nested deeper than 100 levels of children"},
    {"script", "nested-too-deep.json", "fuzz-script.json: line 1, column 290: arrays and"},
};

TEST(FuzzFindingsTest, TheInputsKeptAsSoundDataAreThere) {
    for (const std::string& kept : kSoundData) {
        EXPECT_TRUE(fs::exists(fs::path(INKHOLD_FUZZ_REGRESSIONS_DIR) / kept)) << kept;
    }
}

TEST(FuzzFindingsTest, EachIsReportedAsWhatItIs) {
    fuzzing::SetUpOnce(INKHOLD_ASSETS_DIR);
    for (const Finding& finding : kFindings) {
        const fs::path file =
            fs::path(INKHOLD_FUZZ_REGRESSIONS_DIR) / finding.target / finding.file;
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_THAT(targetNamed(finding.target).feed(readAll(file)),
                    testing::Contains(HasSubstr(finding.problem)))
            << file;
    }
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Inputs too big to keep as files: nesting that overflowed the stack of every reader, and values
// that were quoted whole in a message line. Each ends in one short error naming its file.
TEST(FuzzFindingsTest, DeepAndHugeInputsEndInAShortError) {
    fuzzing::SetUpOnce(INKHOLD_ASSETS_DIR);
    const std::string deep = repeated("[", 50000) + repeated("]", 50000);
    struct Case {
        const char* target;
        std::string input;
        const char* problem;
    };
    const Case cases[] = {
        {"prefs", "{\"Diamond\": " + deep + "}",
         "is damaged (line 1, column 268: arrays and objects nested deeper than 256 levels); "
         "moved"},
        {"prefs", "{\"Diamond\": \"" + std::string(60000, '7') + "\"}",
         "is not a 32-bit integer: \"7777"},
        {"tables", "0" + deep, "Configs/Level.json: line 1, column 257: arrays and objects nested"},
        {"template",
         repeated(R"({"name": "n", "children": [)", 11000) + R"({"name": "leaf"})" +
             repeated("]}", 11000),
         "fuzz-input.json: line 1, column 3457: arrays and objects nested deeper than 256 levels"},
        {"template", R"({"transform": {"position": )" + repeated("[", 100000) + "]}}",
         "fuzz-input.json: line 1, column 282: arrays and objects nested deeper than 256 levels"},
        {"script", R"({"steps": [)" + repeated("[", 60000) + repeated("]", 60000) + "]}",
         "fuzz-script.json: line 1, column 266: arrays and objects nested deeper than 256 levels"},
        {"script", R"({"steps": [{"do": ")" + std::string(60000, 'j') + R"("}]})", "step 1 (jjjj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << ": " << c.input.substr(0, 40));
        std::vector<std::string> problems;
        ASSERT_NO_THROW(problems = targetNamed(c.target).feed(c.input));
        EXPECT_THAT(problems, testing::Contains(HasSubstr(c.problem)));
        for (const std::string& problem : problems) {
            EXPECT_LT(problem.size(), 500u) << problem.substr(0, 600);
        }
    }
}

}  // namespace
