// A script's header naming the content and data folders its run needs: resolved against the
// script's own folder, refused (with the script and the field named) when absolute, out of the
// folder, through a link out of it, missing or not a folder; the command line's folders win.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/script/script_folders.h"
#include "app/script/script_runner.h"
#include "support/game_test.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class ScriptFoldersTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        if (!scratch_.empty()) {
            fs::remove_all(scratch_);
        }
        GameTest::TearDown();
    }
    // A fresh folder for the script, with "outside" beside it.
    fs::path ScriptFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        scratch_ =
            fs::temp_directory_path() / ("inkhold-script-folders-" + std::string(info->name()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "scripts");
        fs::create_directories(scratch_ / "outside");
        return scratch_ / "scripts";
    }
    int RunFile(const fs::path& script, const std::string& text, app::SessionOptions session,
                std::string& out) {
        std::ofstream(script) << text;
        std::ostringstream printed;
        const int exit = app::RunScriptFile({script, {}, session, scratch_ / "no-assets"}, printed);
        out = printed.str();
        return exit;
    }

private:
    fs::path scratch_;
};

// A command line that names no folder.
app::SessionOptions noFlags() {
    app::SessionOptions session;
    session.assetsRoot.clear();
    return session;
}

struct BadFolder {
    const char* header;
    const char* problem;
};

TEST_F(ScriptFoldersTest, HeaderFoldersThatAreNotTheScriptsOwnAreRefused) {
    const fs::path folder = ScriptFolder();
    std::ofstream(folder / "notes.txt") << "not a folder";
    fs::create_directory_symlink(folder.parent_path() / "outside", folder / "link");
    const BadFolder cases[] = {
        {R"("assets": "/usr/share")", "\"assets\" (\"/usr/share\") must be a folder relative"},
        {R"("assets": "../outside")", "\"assets\" (\"../outside\") leaves the script's folder"},
        {R"("dataDir": "data/../../outside")", "\"dataDir\" (\"data/../../outside\") leaves"},
        {R"("dataDir": "missing")", "\"dataDir\" (\"missing\") does not exist"},
        {R"("assets": "notes.txt")", "\"assets\" (\"notes.txt\") is not a folder"},
        {R"("assets": "link")", "\"assets\" (\"link\") leads out of the script's folder"},
    };
    for (const BadFolder& bad : cases) {
        const app::Script script =
            app::ParseScript(std::string("{") + bad.header + R"(, "steps": []})", "run.json");
        try {
            app::ResolveScriptFolders(script, folder / "run.json");
            ADD_FAILURE() << bad.header << " was taken";
        } catch (const app::ScriptError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("run.json: ") + bad.problem)) << bad.header;
            EXPECT_EQ(e.StepNumber(), 0);
        }
    }
    // The command line's run stops before booting, with the same message.
    std::string out;
    EXPECT_EQ(
        RunFile(folder / "run.json", R"({"dataDir": "../outside", "steps": []})", noFlags(), out),
        app::kScriptBadStep);
    EXPECT_THAT(out, HasSubstr("inkhold: script run.json: \"dataDir\" (\"../outside\") leaves"));
    EXPECT_TRUE(fs::is_empty(folder.parent_path() / "outside"));
}

TEST_F(ScriptFoldersTest, TheRunUsesTheHeadersFoldersUnlessTheCommandLineGivesOthers) {
    const fs::path folder = ScriptFolder();
    fs::copy(INKHOLD_ASSETS_DIR, folder / "content", fs::copy_options::recursive);
    fs::create_directories(folder / "data");
    const std::string text = R"({"assets": "content", "dataDir": "./data",
        "prefs": {"Diamond": 77}, "steps": [{"do": "wait", "frames": 2}]})";
    std::string out;
    ASSERT_EQ(RunFile(folder / "run.json", text, noFlags(), out), app::kScriptDone) << out;
    EXPECT_TRUE(fs::exists(folder / "data" / "prefs.json"));

    // --assets and --data-dir win: the header's folders stay unused.
    fs::remove_all(folder / "content");
    fs::create_directories(folder / "content");
    fs::remove_all(folder / "data");
    fs::create_directories(folder / "data");
    app::SessionOptions flags;
    flags.assetsRoot = INKHOLD_ASSETS_DIR;
    flags.dataDirectory = folder.parent_path() / "outside";
    ASSERT_EQ(RunFile(folder / "run.json", text, flags, out), app::kScriptDone) << out;
    EXPECT_TRUE(fs::is_empty(folder / "data"));
    EXPECT_TRUE(fs::exists(folder.parent_path() / "outside" / "prefs.json"));
}

}  // namespace
