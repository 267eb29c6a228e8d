// The example scripts of examples/scripts, each played from a fresh run in memory: it must end
// well and its final snapshot must read as its NAME.expected.json beside it. When a change of the
// game alters them on purpose, run this suite with INKHOLD_UPDATE_EXPECTED=1 to write the
// expected files anew, then review their diff like code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_runner.h"
#include "support/game_test.h"

namespace {

const std::filesystem::path& examplesFolder() {
    static const std::filesystem::path folder =
        std::filesystem::path(INKHOLD_ASSETS_DIR).parent_path() / "examples" / "scripts";
    return folder;
}

bool isExpected(const std::filesystem::path& file) {
    return file.string().ends_with(".expected.json");
}

std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(examplesFolder())) {
        if (entry.path().extension() == ".json" && !isExpected(entry.path())) {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScriptExamples : public testing_support::GameTest,
                       public testing::WithParamInterface<std::string> {};

TEST_P(ScriptExamples, EndsAsExpected) {
    const std::filesystem::path script = examplesFolder() / (GetParam() + ".json");
    const std::filesystem::path expected = examplesFolder() / (GetParam() + ".expected.json");
    app::SessionOptions session;
    session.assetsRoot = INKHOLD_ASSETS_DIR;
    app::ScriptOutcome outcome =
        app::RunScript(app::ParseScript(readAll(script), script.filename().string()), session);
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    const std::string final = outcome.snapshots.back().Pretty() + "\n";
    const char* update = std::getenv("INKHOLD_UPDATE_EXPECTED");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(expected, std::ios::binary | std::ios::trunc) << final;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(expected))
        << expected.string() << " is missing; write it with INKHOLD_UPDATE_EXPECTED=1";
    EXPECT_EQ(final, readAll(expected));
}

INSTANTIATE_TEST_SUITE_P(Script, ScriptExamples, testing::ValuesIn(exampleNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
