// --validate on broken copies of the shipped content: each authoring error the tables, templates
// and scenes can carry, and each resource the game asks for by name gone missing, is reported with
// its file and place, and all of them at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/validate.h"
#include "engine/scene/resources.h"
#include "support/game_test.h"

namespace {

// Reads from the shipped assets folder and not from the scratch copy, so an edit starts from
// unbroken text whatever was written before. Binary mode keeps the line ends as stored, which the
// search strings containing \n depend on. A file that can't be opened gives an empty string, and
// replaced() then fails for want of its text.
std::string readShipped(const std::string& relative) {
    std::ifstream in(std::filesystem::path(INKHOLD_ASSETS_DIR) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text with the first `from` replaced; fails the test when `from` is not there.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Just the first match is changed, so an edit meant for a later place must carry enough
    // context in `from` to be unique up to there.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" to replace";
    // EXPECT_NE records the failure but lets the function run on, and std::string::replace throws
    // when given npos, so the unchanged text is returned instead.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// One authoring error and what validation must say about it. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct Break {
    const char* name;
    const char* file;  // relative to the assets folder
    // The file's new text; nullopt removes it.
    std::function<std::optional<std::string>(const std::string&)> edit;
    // The pieces are searched for independently. Two of them may stand for two errors, as with the
    // collider and the body, or for the parts of one message around an index that the test leaves
    // open.
    std::vector<std::string> expected;  // each must be part of one reported error
};

// Has the signature of Break::edit so that a row can name it directly; the empty result makes
// Apply delete the file.
std::optional<std::string> removed(const std::string&) {
    return std::nullopt;
}

// Knight1 without collider and body, but with everything else a knight needs.
const char* kKnightWithoutPhysics = R"({"name": "Knight1",
  "components": [{"type": "Knight", "UType": "Knight", "HitPoint": "@HitPoint"},
                 {"type": "Animator", "controller": "Unit/Anim/Melee"}],
  "children": [{"name": "HitPoint"}]})";

// The order of the rows matters to the test of all breaks at once, which takes the first row for a
// file and skips later ones. Of the four rows for Level.json, LevelPrefabMissing is the one that
// takes part there.
const Break kBreaks[] = {
    {"LevelPrefabMissing",
     "Resources/Configs/Level.json",
     [](const std::string& t) {
         // The closing quote after Level3 keeps a longer name such as Level30 from matching. The
         // table holds the bare name, while the message gives it with its Levels/ folder.
         return replaced(t, R"("Prefab": "Level3")", R"("Prefab": "Level99")");
     },
     {R"(Level.json: record 3, field "Prefab": no level template "Levels/Level99")"}},
    {"LevelSceneMissing",
     "Resources/Configs/Level.json",
     [](const std::string& t) {
         // The prefab is part of the search text to pin the edit to the record for Level2,
         // whatever scene the first record names.
         return replaced(t, R"("Scene": "Scene1", "Prefab": "Level2")",
                         R"("Scene": "Nowhere", "Prefab": "Level2")");
     },
     {R"(Level.json: record 2, field "Scene": no scene "Nowhere" under Scenes/)"}},
    {"LevelBlockNotWhole",
     "Resources/Configs/Level.json",
     [](const std::string& t) {
         // Cuts from the comma in front of level 20 to the end and closes the array again, so the
         // JSON stays valid and 19 records remain, one short of two blocks of ten.
         size_t last = t.find(",\n  {\"Level\": 20,");
         EXPECT_NE(last, std::string::npos);
         return t.substr(0, last) + "\n]\n";
     },
     {"19 levels from 1 on; the level strip needs whole blocks of ten"}},
    {"UnitLevelGap",
     "Resources/Configs/UnitData.json",
     [](const std::string& t) { return replaced(t, R"({"Level": 2,)", R"({"Level": 99,)"); },
     {"Configs/UnitData: no record for level 2 (levels must run from 1 without gaps)"}},
    {"InkCostMissing",
     "Resources/Configs/InkCost.json",
     [](const std::string& t) {
         // The search text starts with the comma after the preceding record, so taking the Giant
         // record out leaves no stray comma behind.
         return replaced(t, ",\n  {\"UnitType\": \"Giant\", \"Cost\": 40}", "");
     },
     {"Configs/InkCost: no cost for Giant"}},
    {"UnitTemplateMissing",
     "Resources/Configs/UnitData.json",
     [](const std::string& t) {
         return replaced(t, R"("ArcherEnemyPrefab": "ArcherEnemy1")",
                         R"("ArcherEnemyPrefab": "ArcherEnemy9")");
     },
     {R"(UnitData.json: record 1, field "ArcherEnemyPrefab": no template "Unit/ArcherEnemy9")"}},
    {"UnitTemplateOfAnotherKind",
     "Resources/Configs/UnitData.json",
     [](const std::string& t) {
         // Archer1 exists, so the lookup succeeds and the error is placed in the template that
         // lacks the Knight component, not in the table that was edited.
         return replaced(t, R"("KnightPrefab": "Knight1")", R"("KnightPrefab": "Archer1")");
     },
     {R"(Unit/Archer1.json: /components: no "Knight" component, which a Knight template needs)"}},
    {"HitPointMissing",
     "Resources/Unit/Archer1.json",
     [](const std::string& t) { return replaced(t, ",\n      \"HitPoint\": \"@HitPoint\"", ""); },
     {"Unit/Archer1.json: /components/0/HitPoint: missing"}},
    {"ArrowStartMissing",
     "Resources/Unit/Archer2.json",
     [](const std::string& t) {
         // Renaming the child keeps the file well formed and the rest of the template intact, so
         // the lookup by name is what fails.
         return replaced(t, R"("name": "ArrowStart")", R"("name": "ArrowBegin")");
     },
     {R"(Unit/Archer2.json: /children: no child "ArrowStart")"}},
    {"DragonEffectMissing",
     "Resources/Unit/DragonEnemy1.json",
     [](const std::string& t) { return replaced(t, R"("name": "Effect")", R"("name": "Fire")"); },
     {R"(Unit/DragonEnemy1.json: /children: no child "Effect")"}},
    {"ColliderAndBodyMissing",
     "Resources/Unit/Knight1.json",
     [](const std::string&) { return std::string(kKnightWithoutPhysics); },
     {"Unit/Knight1.json: /components: no collider",
      R"(Unit/Knight1.json: /components: no "Body")"}},
    {"AttackEventMissing",
     "Resources/Unit/Anim/Melee.anim.json",
     [](const std::string& t) {
         // The edit is in the controller's file, but the expected error stands at a template whose
         // Animator uses that controller, here KnightEnemy1.
         return replaced(t, R"("method": "OnAnimAttack")", R"("method": "OnAnimHit")");
     },
     {R"(Unit/KnightEnemy1.json: /components/3/controller: controller "Unit/Anim/Melee": state 2 (attack) has no "OnAnimAttack" event)"}},
    {"CastleBarImageMissing",
     "Scenes/Scene1.json",
     [](const std::string& t) {
         // The two bar images in this scene are told apart by their indentation. The line break in
         // front fixes the exact depth, so a more deeply nested Image can't match.
         return replaced(t, "\n       \"name\": \"Image\"", "\n       \"name\": \"Fill\"");
     },
     {R"(Scene1.json: /objects/)", R"(/children: no child "Image" with an image: the castle's)"}},
    {"CoinBoxBarImageMissing",
     "Scenes/Scene1.json",
     [](const std::string& t) {
         // This deeper indentation skips the castle's Image, which has fewer spaces before its
         // name, and reaches the one in a coin-box bar.
         return replaced(t, "         \"name\": \"Image\"", "         \"name\": \"Fill\"");
     },
     {R"(/children: no child "Image" with an image: each coin-box bar fills it)"}},
    {"ToggleImageMissing",
     "Resources/Prefabs/UI/GameUI.json",
     [](const std::string& t) {
         return replaced(t, "       \"name\": \"Image\"", "       \"name\": \"Picture\"");
     },
     {R"(GameUI.json: /children/)",
      R"(/children: no child "Image" with an image: each unit toggle shows)"}},
    {"CoinBoxHitPointMissing",
     "Resources/Unit/CoinBox.json",
     [](const std::string& t) {
         // A reference that is present but null is reported in the same words as one whose key is
         // gone, which the HitPointMissing row covers.
         return replaced(t, R"("HitPoint": "@HitPoint")", R"("HitPoint": null)");
     },
     {"Unit/CoinBox.json: /components/0/HitPoint: missing"}},
    {"ScreenTemplateMissing",
     "Resources/Prefabs/UI/WinUI.json",
     removed,
     {R"(Prefabs/UI/WinUI: missing; the game opens the screen "WinUI" through it)"}},
    {"UIRootMissing",
     "Resources/Prefabs/UI/UIRoot.json",
     removed,
     {"Prefabs/UI/UIRoot: missing; every screen is opened under the UI root"}},
    {"ScreenComponentMissing",
     "Resources/Prefabs/UI/LoseUI.json",
     [](const std::string& t) { return replaced(t, R"("type": "LoseUI")", R"("type": "WinUI")"); },
     {R"(Prefabs/UI/LoseUI.json: /components: no "LoseUI" component on the root)"}},
    {"TrialSceneMissing", "Scenes/Scene1.json", removed, {"Scenes/Scene1: missing; the max-level"}},
    {"ArrowMissing", "Resources/Unit/Arrow/Arrow.json", removed, {"Unit/Arrow/Arrow: missing"}},
    {"DeathEffectMissing", "Resources/Effects/die.json", removed, {"Effects/die: missing"}},
    {"EnemyLevelMissing",
     "Resources/Configs/Level.json",
     [](const std::string& t) {
         // The gold value picks the record, and the field goes together with its comma and space
         // so that the object stays valid JSON.
         return replaced(t, R"("Gold": 120, "EnemyLevel": 1, )", R"("Gold": 120, )");
     },
     {R"(Level.json: record 2, field "EnemyLevel": missing; the preset points of "Levels/Level2")"}},
    {"PresetPointWithoutTemplate",
     "Resources/Levels/Level2.json",
     [](const std::string& t) { return replaced(t, R"("Type": "Knight")", R"("Type": "Castle")"); },
     {"Levels/Level2.json: /children/0/components/0/Type: a preset point of type Castle"}},
    {"LogicRootMissing",
     "Scenes/Scene2.json",
     [](const std::string& t) {
         return replaced(t, R"("name": "LogicRoot")", R"("name": "Logic")");
     },
     {R"(Scene2.json: /objects: no active "LogicRoot")"}},
    {"ShowcaseGroupMissing",
     "Scenes/Main.json",
     [](const std::string& t) { return replaced(t, "Showcase/Group2", "Showcase/Group9"); },
     {R"(/UnitGroups/1: no showcase group template "Showcase/Group9")"}},
    // After the showcase break, so that the test of all breaks at once keeps the main scene.
    {"MainSceneMissing",
     "Scenes/Main.json",
     removed,
     {"Scenes/Main: missing; the game loads it after the start"}},
    {"ShowcaseMarkerWithoutTemplate",
     "Resources/Showcase/Group1.json",
     [](const std::string& t) { return replaced(t, R"("Type": "Archer")", R"("Type": "Castle")"); },
     {"Showcase/Group1.json: /children/1/components/0/Type: a showcase marker of type Castle"}},
};

// ctest names each case after the break rather than the bytes of the struct.
void PrintTo(const Break& broken, std::ostream* out) {
    *out << broken.name;
}

// Shared by the parameterized test and the plain one below, so both apply a break in the same way.
class BrokenContentTest : public testing_support::GameTest {
protected:
    // Writes the break into the scratch copy of the content at `root`.
    void Apply(const Break& broken, const std::filesystem::path& root) {
        // Since the edit works on the shipped text, a second break of the same file would
        // overwrite the first one and not add to it.
        std::optional<std::string> text = broken.edit(readShipped(broken.file));
        if (text) {
            WriteAsset(broken.file, *text);
            return;
        }
        // remove() returns false when there was nothing to delete, which would mean a wrong path
        // in the table. A failed ASSERT leaves Apply but not the test that called it.
        ASSERT_TRUE(std::filesystem::remove(root / broken.file)) << broken.file;
        // The file was deleted directly on disk, so the cache is dropped here; otherwise a copy
        // loaded earlier could still be served in its place.
        engine::Resources::ClearCache();
    }
};

// WithParamInterface adds the parameter to a fixture that already has a test base; TestWithParam
// would bring in a second one.
class ValidateBrokenContentTest : public BrokenContentTest,
                                  public testing::WithParamInterface<Break> {};

// Builds one matcher that asks for each text somewhere among the errors. Further errors and their
// order don't matter, because one break can have several consequences.
testing::Matcher<std::vector<std::string>> reportsAll(const std::vector<std::string>& expected) {
    std::vector<testing::Matcher<std::vector<std::string>>> each;
    for (const std::string& text : expected) {
        each.push_back(testing::Contains(testing::HasSubstr(text)));
    }
    // AllOfArray of an empty list matches anything, so a row without expected texts would check
    // nothing.
    return testing::AllOfArray(each);
}

TEST_P(ValidateBrokenContentTest, ReportsTheFileAndPlace) {
    const Break& broken = GetParam();
    // The scratch copy has to exist before Apply, which writes to it or deletes from it, and the
    // same root is then handed to the validator.
    std::filesystem::path root = UseScratchCopyOfAssets();
    Apply(broken, root);
    engine::Runtime::ValidationReport report = engine::Runtime::ValidateContent(root);
    EXPECT_THAT(report.errors, reportsAll(broken.expected));
}

// The last argument names the cases after their rows, as in
// Breaks/ValidateBrokenContentTest.ReportsTheFileAndPlace/UIRootMissing, in place of a running
// number.
INSTANTIATE_TEST_SUITE_P(Breaks, ValidateBrokenContentTest, testing::ValuesIn(kBreaks),
                         [](const testing::TestParamInfo<Break>& info) { return info.param.name; });

class ValidateTest : public BrokenContentTest {};

// Shows that one error doesn't stop validation or hide the others: the breaks pile up in a single
// scratch copy, which is validated once at the end.
TEST_F(ValidateTest, ReportsEveryBrokenPieceAtOnce) {
    std::filesystem::path root = UseScratchCopyOfAssets();
    std::vector<std::string> expected;
    std::vector<std::string> files;
    for (const Break& broken : kBreaks) {
        // One change per file, so that each stays the only one in its file.
        if (std::find(files.begin(), files.end(), broken.file) != files.end()) {
            // For Scene1.json, CastleBarImageMissing is applied and both CoinBoxBarImageMissing
            // and TrialSceneMissing are skipped. Deleting the scene would take away the place
            // where the castle error is reported.
            continue;
        }
        files.push_back(broken.file);
        Apply(broken, root);
        // Expected texts are collected just for the breaks that were applied; the skipped ones
        // would have no error to match.
        expected.insert(expected.end(), broken.expected.begin(), broken.expected.end());
    }
    engine::Runtime::ValidationReport report = engine::Runtime::ValidateContent(root);
    EXPECT_THAT(report.errors, reportsAll(expected));
}

}  // namespace
