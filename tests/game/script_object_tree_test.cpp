// Scripts reaching objects by path: "Name[n]" picks among children of one name, a missing part is
// named, and an inspect step writes the subtree with the live fields of its components.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/script/object_path.h"
#include "app/script/script_runner.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "support/game_test.h"
#include "support/script_test.h"

namespace {

using testing::HasSubstr;

// Checks the scripts' way to scene objects at two levels. The path tests build a small tree
// straight in the world and look parts up in it, comparing the object found or the wording of the
// problem. The script tests run JSON steps through the whole game, then read the outcome: exit
// code, error text and snapshots. Snapshots come in step order, with one more taken at the end of
// the run. The scripts first wait for a screen or a level state, because the objects they name
// exist only from then on.
class ScriptObjectTreeTest : public testing_support::ScriptTest {
protected:
    // Takes the bare steps, separated by commas, without the enclosing list or script object.
    // Errors count these steps from 1.
    app::ScriptOutcome Run(const std::string& steps) { return RunSteps(steps); }
};

// Row/Item, Row/Item, Row/Item/Mark, Row/Other under a root called Panel.
class ObjectPathTest : public testing_support::GameTest {
protected:
    // The override hides the base set-up, so it is called by hand, before any object is made.
    void SetUp() override {
        GameTest::SetUp();
        engine::World& world = engine::World::Get();
        panel_ = &world.CreateObject("Panel");
        engine::Object& row = child(*panel_, "Row");
        // Creation order decides the index: this one must answer to "Item[0]" and the next to
        // "Item[1]".
        items_[0] = &child(row, "Item");
        items_[1] = &child(row, "Item");
        // Only the second Item has a Mark, so "Row/Item/Mark" must fail while "Row/Item[1]/Mark"
        // succeeds.
        mark_ = &child(*items_[1], "Mark");
        // A sibling of another name, which must not enter the count of children called "Item".
        child(row, "Other");
    }
    // The object is made first and put under its parent afterwards. It returns a reference, so
    // that the result can be the parent of the next call.
    engine::Object& child(engine::Object& parent, const char* name) {
        engine::Object& made = engine::World::Get().CreateObject(name);
        made.SetParent(&parent, engine::Placement::KeepLocal);
        return made;
    }
    // Plain pointers into the world's objects, filled anew for each test; the fixture never
    // deletes them.
    engine::Object* panel_ = nullptr;
    engine::Object* items_[2] = {};
    engine::Object* mark_ = nullptr;
};

TEST_F(ObjectPathTest, PicksTheNthOfAName) {
    // A name without an index means the first child of that name, the same as "[0]".
    EXPECT_EQ(app::FindUnder(*panel_, "Row/Item").object, items_[0]);
    EXPECT_EQ(app::FindUnder(*panel_, "Row/Item[0]").object, items_[0]);
    EXPECT_EQ(app::FindUnder(*panel_, "Row/Item[1]").object, items_[1]);
    EXPECT_EQ(app::FindUnder(*panel_, "Row/Item[1]/Mark").object, mark_);
    // A search in the scene starts with the root's own name, which a search under an object leaves
    // out.
    EXPECT_EQ(app::FindInScene("Panel/Row/Item[1]/Mark").object, mark_);
}

TEST_F(ObjectPathTest, NamesThePartThatIsMissing) {
    struct Case {
        const char* path;
        const char* problem;
    };
    for (const Case& c : {
             // Indices start at 0, so with two Items "[2]" is the first one out of range. The
             // problem names the failing part and the object searched, not the whole path. An
             // index that is no plain number, or an empty part between two slashes, is refused as
             // bad form instead of counted as missing.
             Case{"Row/Item[2]", "no \"Item[2]\" in \"Row\" (2 called \"Item\")"},
             Case{"Row/Item/Mark", "no \"Mark\" in \"Item\" (0 called \"Mark\")"},
             Case{"Column", "no \"Column\" in \"Panel\" (0 called \"Column\")"},
             Case{"Row/Item[x]", "\"Item[x]\" is not a name or name[n]"},
             Case{"Row/Item[-1]", "\"Item[-1]\" is not a name or name[n]"},
             Case{"Row//Item", "\"\" is not a name or name[n]"},
             Case{"", "the path is empty"},
         }) {
        const app::PathLookup found = app::FindUnder(*panel_, c.path);
        EXPECT_EQ(found.object, nullptr) << c.path;
        EXPECT_EQ(found.problem, c.problem) << c.path;
    }
}

TEST_F(ScriptObjectTreeTest, WritesTheSubtreeWithItsLiveFields) {
    app::ScriptOutcome outcome = Run(R"(
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "inspect", "ui": "MainUI/Strip", "depth": 0, "label": "strip"},
        {"do": "inspect", "ui": "MainUI/Top/Money"})");
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    // Two inspect steps and the closing snapshot make three. The test stops here on any other
    // count, since the lines below index the list.
    ASSERT_EQ(outcome.snapshots.size(), 3u);
    const std::string strip = outcome.snapshots[0].Compact();
    EXPECT_THAT(strip, testing::StartsWith(R"({"label":"strip")"));
    EXPECT_THAT(strip, HasSubstr(R"("inspect":{"ui":"MainUI/Strip","tree":{"name":"Strip",)"
                                 R"("active":true,"activeInHierarchy":true,)"));
    EXPECT_THAT(strip, HasSubstr(R"("childCount":)"));
    // At depth 0 the number of children is written but not the children themselves, so the name of
    // the text below the strip must not appear.
    EXPECT_THAT(strip, testing::Not(HasSubstr("LevelTxt")));

    const std::string money = outcome.snapshots[1].Compact();
    // Without a label of its own, a snapshot is named after its step, here the third.
    EXPECT_THAT(money, testing::StartsWith(R"({"label":"step 3")"));
    EXPECT_THAT(money, HasSubstr(R"("name":"MonneyTxt")"));
    EXPECT_THAT(money, HasSubstr(R"({"type":"Text","color":)"));
    EXPECT_THAT(money, HasSubstr(R"("type":"Image","color":)"));
    EXPECT_THAT(money, HasSubstr(R"("sprite":)"));
    EXPECT_THAT(money, HasSubstr(R"("screenRect":[[)"));
    // The text the game set, not the template's placeholder.
    engine::json::Document doc = engine::json::Document::Parse(money, "snapshot");
    // Follows one key; the key must be present, because the result is dereferenced at once.
    auto at = [](engine::json::View v, const char* key) { return *v.Find(key); };
    engine::json::View tree = at(at(doc.Root(), "inspect"), "tree");
    // Children and components are picked by position, so the type is checked before the text is
    // read.
    engine::json::View moneyText = at(at(tree, "children")[1], "components")[1];
    EXPECT_EQ(at(moneyText, "type").AsString(), "Text");
    EXPECT_FALSE(at(moneyText, "text").AsString().empty());
}

TEST_F(ScriptObjectTreeTest, InspectsAUnitByItsIdWithItsFacingAndTarget) {
    // 0.2 s into level 1 its castle (0) and three enemies (1 to 3) are registered: the giant
    // placed then is 4.
    app::ScriptOutcome outcome = Run(R"(
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "click", "ui": "MainUI/StartGameBtn"},
        {"do": "waitUntil", "until": {"levelState": "CountingDown"}, "timeout": 10},
        {"do": "wait", "seconds": 0.2},
        {"do": "place", "side": "enemy", "unit": "Giant", "at": [1, 0, 4], "facing": [1, 0, 0]},
        {"do": "inspect", "unit": 4, "depth": 0},
        {"do": "inspect", "unit": 40})");
    // The giant's snapshot and the closing one. The inspect of unit 40 fails and adds none, yet
    // the run still closes with its snapshot.
    ASSERT_EQ(outcome.snapshots.size(), 2u) << outcome.error;
    const std::string giant = outcome.snapshots[0].Compact();
    EXPECT_THAT(giant, HasSubstr(R"("inspect":{"unit":4,"tree":{)"));
    EXPECT_THAT(giant, HasSubstr(R"("id":4,"side":"enemy","type":"Giant","state":)"));
    // No wait stands between placing and inspecting, so the giant is expected idle, without a
    // target, and facing the way the step gave.
    EXPECT_THAT(giant, HasSubstr(R"("facing":[1,0,0],"target":null,"attackTimer":0,)"
                                 R"("animation":"Idle")"));
    EXPECT_THAT(outcome.error, HasSubstr("step 7 (inspect): there is no registered unit 40"));
}

TEST_F(ScriptObjectTreeTest, InspectsTheMusicSourceWithItsClip) {
    app::ScriptOutcome outcome = Run(R"(
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "wait", "seconds": 1},
        {"do": "inspect", "object": "BGMAudios"})");
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    EXPECT_THAT(outcome.snapshots[0].Compact(),
                HasSubstr(R"({"type":"AudioSource","clip":"Audios/bgm","playing":true,)"
                          R"("loop":true,"volume":)"));
}

TEST_F(ScriptObjectTreeTest, ClicksAnObjectByItsPathFromTheScene) {
    // An "object" path begins at a root of the scene, here UIRoot, while a "ui" path begins below
    // the UI root.
    app::ScriptOutcome outcome = Run(R"(
        {"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5},
        {"do": "click", "object": "UIRoot/MainUI/StartGameBtn"},
        {"do": "waitUntil", "until": {"levelState": "CountingDown"}, "timeout": 10},
        {"do": "click", "object": "UIRoot/MainUI/StartGameBtn"})");
    EXPECT_EQ(outcome.exitCode, app::kScriptBadStep);
    // Started by the first click, the level has closed the main screen before the second.
    EXPECT_THAT(outcome.error, HasSubstr("step 4 (click): no scene object at \"UIRoot/MainUI/"
                                         "StartGameBtn\": no \"MainUI\" in \"UIRoot\""));
}

TEST_F(ScriptObjectTreeTest, ClicksAnObjectOfAnotherCanvas) {
    // The scene is a field of the whole script, which a bare list of steps cannot carry, so this
    // test builds the session and script itself.
    app::SessionOptions session;
    session.assetsRoot = INKHOLD_ASSETS_DIR;
    app::ScriptOutcome outcome = app::RunScript(app::ParseScript(R"({"scene": "Gallery", "steps": [
        {"do": "wait", "frames": 3},
        {"do": "inspect", "object": "GalleryCanvas/Pages", "depth": 1},
        {"do": "click", "object": "GalleryCanvas/Tabs/EffectsTab"},
        {"do": "inspect", "object": "GalleryCanvas/Pages", "depth": 1}]})",
                                                                 "gallery.json"),
                                                session);
    ASSERT_EQ(outcome.exitCode, app::kScriptDone) << outcome.error;
    // Depth 1 writes the pages with their active flags. The click must have switched them by the
    // next step, as no wait follows it.
    EXPECT_THAT(outcome.snapshots[0].Compact(), HasSubstr(R"("name":"Effects","active":false)"));
    EXPECT_THAT(outcome.snapshots[1].Compact(), HasSubstr(R"("name":"Effects","active":true)"));
    EXPECT_THAT(outcome.snapshots[1].Compact(), HasSubstr(R"("name":"Widgets","active":false)"));
}

TEST_F(ScriptObjectTreeTest, FailsNamingTheStepAndThePath) {
    struct Case {
        const char* step;
        const char* error;
    };
    for (
        const Case& c : {
            // With no wait before it, the inspect meets a game without a UI root. The other cases
            // wait first, which makes the failing step number 2.
            Case{R"({"do": "inspect", "ui": "MainUI/Strip"})",
                 "step 1 (inspect): there is no UI root yet"},
            Case{
                R"({"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5}, {"do": "inspect", "ui": "MainUI/Nothing"})",
                "step 2 (inspect): no UI object at \"MainUI/Nothing\" under the UI root: no "
                "\"Nothing\" in \"MainUI\""},
            Case{
                R"({"do": "waitUntil", "until": {"screenOpen": "MainUI"}, "timeout": 5}, {"do": "inspect", "object": "NoSuchRoot"})",
                "step 2 (inspect): no scene object at \"NoSuchRoot\": no \"NoSuchRoot\" in the "
                "scene"},
        }) {
        app::ScriptOutcome outcome = Run(c.step);
        EXPECT_EQ(outcome.exitCode, app::kScriptBadStep) << c.step;
        EXPECT_THAT(outcome.error, HasSubstr(c.error)) << c.step;
    }
}

}  // namespace
