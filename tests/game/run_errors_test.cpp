// Errors logged while a scripted or recorded run plays (a broken table met by a level, say) give
// that run exit code 2, however well its steps went; a recording that cannot be written says so
// and nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/script/autoplay_recorder.h"
#include "app/script/script_runner.h"
#include "support/game_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class RunErrorsTest : public testing_support::GameTest {
protected:
    // The shipped content, but the first unit level has no knight attack: level 1's enemy
    // knights fail to get their stats when their preset points place them.
    app::SessionOptions BrokenContent() {
        app::SessionOptions session;
        session.assetsRoot = UseScratchCopyOfAssets();
        const std::filesystem::path table = session.assetsRoot / "Resources/Configs/UnitData.json";
        std::ifstream in(table, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        const std::string field = R"("KnightAttack": 10, )";
        const size_t at = text.find(field);
        EXPECT_NE(at, std::string::npos);
        WriteAsset("Resources/Configs/UnitData.json", text.erase(at, field.size()));
        return session;
    }
};

TEST_F(RunErrorsTest, AScriptWhoseLevelLogsAContentErrorExitsWithTwo) {
    const app::Script script = app::ParseScript(R"({"steps": [
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "click", "ui": "MainUI/StartGameBtn"},
        {"do": "waitUntil", "until": {"levelState": "CountingDown"}, "timeout": 10},
        {"do": "wait", "frames": 5}]})",
                                                "broken.json");
    app::ScriptOutcome outcome = app::RunScript(script, BrokenContent());
    EXPECT_EQ(outcome.exitCode, app::kScriptContentError);
    EXPECT_GT(outcome.errorsLogged, 0);
    EXPECT_THAT(outcome.error, HasSubstr("errors logged during the run"));
    EXPECT_THAT(outcome.snapshots.back().Compact(), HasSubstr(R"("label":"end")"))
        << "the steps all ran";
    EXPECT_THAT(outcome.snapshots.back().Compact(),
                HasSubstr(R"(field \"KnightAttack\": missing)"));
}

TEST_F(RunErrorsTest, ARecordedBotRunThatLogsAContentErrorExitsWithTwo) {
    const std::filesystem::path script = UseScratchAssets() / "bot.json";
    std::ostringstream out;
    const int exitCode = app::RecordAutoplay({1, 1, script, {}, BrokenContent()}, out);
    EXPECT_EQ(exitCode, app::kScriptContentError) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("recorded 1 levels"));
    EXPECT_THAT(out.str(), HasSubstr("errors logged during the run"));
    EXPECT_TRUE(std::filesystem::exists(script)) << "the recording is kept all the same";
}

TEST_F(RunErrorsTest, ARecordingThatCannotBeWrittenSaysOnlyThat) {
    app::SessionOptions session;
    session.assetsRoot = INKHOLD_ASSETS_DIR;
    const std::filesystem::path script = UseScratchAssets() / "no such folder" / "bot.json";
    std::ostringstream out;
    EXPECT_EQ(app::RecordAutoplay({1, 1, script, {}, session}, out), app::kScriptOtherError);
    EXPECT_THAT(out.str(), HasSubstr(script.string() + " cannot be written"));
    EXPECT_THAT(out.str(), Not(HasSubstr("recorded")));
}

}  // namespace
