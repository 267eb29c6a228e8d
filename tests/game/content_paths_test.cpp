// No name that content, stored settings or a script carries can make the game read or write
// outside its assets and data folders: names that climb out ("../"), absolute names, backslashes
// and control characters are refused where they become file paths, and a template or table that
// holds one is reported with its file and field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/json/json.h"
#include "engine/prefs/file_prefs_store.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template_loader.h"
#include "game/checks/table_check.h"
#include "support/game_test.h"

namespace {
namespace fs = std::filesystem;
using testing::HasSubstr;

// Each of these names a file that exists when the climb is allowed: the assets folder's own
// ProjectSettings.json, or a system file.
const std::vector<std::string> kEscapingNames = {
    "../ProjectSettings",
    "Unit/../../ProjectSettings",
    "/etc/hostname",
    "Unit\\..\\..\\ProjectSettings",
    std::string("Unit/Knight1\0/../../../ProjectSettings", 38),
    "Configs/Level\n",
};

// Feeds names that point outside the game's folders to each place where a name becomes a file
// path: resources, scenes, template fields, the level table and the preferences store. Direct
// lookups must return nothing, while content that carries such a name must yield an error that
// says where it stands. Most tests also include a valid name or value, so that a loader refusing
// everything would not pass. Tests that write files first switch to scratch assets.
class ContentPathsTest : public testing_support::GameTest {};

TEST_F(ContentPathsTest, ResourcesRefuseEveryNameThatLeavesTheirFolder) {
    for (const std::string& name : kEscapingNames) {
        // Cleared for each name, so that the count below cannot be met by the refusal of an
        // earlier one.
        log.Clear();
        EXPECT_EQ(engine::Resources::Resolve(name, {".json", ""}), std::nullopt) << name;
        EXPECT_EQ(engine::Resources::LoadText(name), std::nullopt) << name;
        EXPECT_EQ(engine::Resources::LoadTemplate(name), nullptr) << name;
        // An empty result alone could mean that the file was not found; the log line shows that
        // the name itself was turned down.
        EXPECT_GE(log.Count(engine::LogLevel::Error, "refused"), 1) << name;
    }
    // Climbing within the folder is fine: it stays inside.
    EXPECT_NE(engine::Resources::Resolve("Levels/../Unit/Knight1", {".json"}), std::nullopt);
}

TEST_F(ContentPathsTest, ScenesAreLookedUpByPlainName) {
    // Scenes are stricter than resources: "Main/../Main" would lead back to an existing scene, yet
    // it is refused because it is not a plain name.
    for (const char* name : {"../Scenes/Main", "Main/../Main", "/etc/hostname", "..", ""}) {
        EXPECT_FALSE(engine::Scenes::Exists(name)) << name;
        EXPECT_FALSE(engine::Scenes::LoadNow(name)) << name;
    }
    EXPECT_TRUE(engine::Scenes::Exists("Main"));
}

// Pairs a component type with the JSON field in which it names an asset.
struct AssetField {
    const char* component;
    const char* field;
};

TEST_F(ContentPathsTest, TemplateFieldsNamingAssetsOutsideAreErrorsOfTheField) {
    const AssetField fields[] = {
        {"Animator", "controller"}, {"Image", "sprite"}, {"Text", "font"}, {"AudioSource", "clip"}};
    for (const AssetField& f : fields) {
        for (const char* name : {"../../../../etc/passwd", "/etc/hostname"}) {
            // For Image this gives {"name": "T", "components": [{"type": "Image", "sprite":
            // "/etc/hostname"}]}. The name is pasted in unescaped, so a new one must not contain
            // quotes or backslashes.
            const std::string text = std::string(R"({"name": "T", "components": [{"type": ")") +
                                     f.component + R"(", ")" + f.field + R"(": ")" + name +
                                     R"("}]})";
            // Parsing stays outside the try block, so malformed test text cannot be mistaken for
            // the expected refusal.
            engine::json::Document document =
                engine::json::Document::Parse(text, "Unit/Hostile.json");
            try {
                engine::BuildTemplate(document.Root(), "Unit/Hostile.json");
                // Reached only if no exception came; it records the failure and lets the other
                // combinations run.
                ADD_FAILURE() << f.component << "." << f.field << " = " << name << " was taken";
            } catch (const engine::ContentError& e) {
                // The message must lead an author to the spot: the file, the path to the field
                // within it, such as /components/0/sprite, and the offending name.
                EXPECT_THAT(e.what(),
                            HasSubstr(std::string("Unit/Hostile.json: /components/0/") + f.field +
                                      ": resource path \"" + name + "\" leaves"));
            }
        }
    }
}

TEST_F(ContentPathsTest, LevelTableNamesOutsideAreReportedWithTheirField) {
    UseScratchCopyOfAssets();
    std::string table = *engine::Resources::LoadText("Configs/Level");
    // Changes the first match only. A missing match fails the test, but the assertion returns from
    // the lambda alone, so the lines after the call still run.
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = table.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        table.replace(at, from.size(), to);
    };
    replace(R"("Prefab": "Level3")", R"("Prefab": "../../ProjectSettings")");
    // Scene1 is used by several levels, so the prefab is part of the search text to pick out the
    // second record.
    replace(R"("Scene": "Scene1", "Prefab": "Level2")",
            R"("Scene": "../Scenes/Main", "Prefab": "Level2")");
    WriteAsset("Resources/Configs/Level.json", table);
    // The table's text was already loaded above, so the cache is emptied to make the check read
    // the edited file.
    engine::Resources::ClearCache();
    std::vector<std::string> errors = inkhold::CheckTables();
    EXPECT_THAT(
        errors,
        testing::Contains(HasSubstr(R"(Level.json: record 3, field "Prefab": no level template)")));
    EXPECT_THAT(errors, testing::Contains(HasSubstr(
                            R"(Level.json: record 2, field "Scene": no scene "../Scenes/Main")")));
}

TEST_F(ContentPathsTest, StoredSettingKeysStayKeysInTheOneFile) {
    const fs::path folder = UseScratchAssets() / "data";
    engine::FilePrefsStore store(folder / "prefs.json");
    const std::map<std::string, int32_t> values{
        {"../../outside", 1}, {"/tmp/absolute", 2}, {"CurLevel", 3}};
    ASSERT_TRUE(store.Save(values));
    // A second store object reads the file back, so the values must have come from disk and not
    // from the first one's memory.
    EXPECT_EQ(engine::FilePrefsStore(folder / "prefs.json").Load(), values);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path().filename().string());
    }
    // A key used as a path would have left another file or folder here, or landed two levels up,
    // where the last check looks.
    EXPECT_THAT(files, testing::ElementsAre("prefs.json"));
    EXPECT_FALSE(fs::exists(folder.parent_path().parent_path() / "outside"));
}

}  // namespace
