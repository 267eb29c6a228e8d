// Templates, scenes, copies and resources.
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "support/engine_test.h"
#include "support/test_components.h"

namespace {

using engine::Object;
using engine::World;
using testing_support::Linked;
using testing_support::Recorder;

// Writes small JSON files, loads them as templates, texts or scenes, and checks the objects or the
// log lines that come out. A template is read once by Resources and stays out of the live world;
// Instantiate makes live copies of it, while Scenes swaps whole sets of objects in the world as
// frames are stepped. Loads of damaged files return null or keep the current scene, and the log
// has to say where the damage is. Tests that load several bad files in turn clear the log between
// them, so that each count belongs to one load.
class SceneTest : public testing_support::EngineTest {
protected:
    // Component types are found by the name written in the JSON, and an unknown one fails the
    // whole load. Linked and Recorder must therefore be registered before a test loads a template
    // that uses them.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::RegisterTestComponents();
    }
};

// A text starting with "@" in a reference field is a path from the template's root: "@" alone is
// the root itself, "@Body/Sword" its grandchild. The root's component refers to children that come
// later in the text, so references can be settled only after the tree is built.
constexpr const char* kUnitTemplate = R"({
  "name": "Knight",
  "layer": "Player",
  "transform": {"position": [1, 0, 2], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [
    {"type": "Linked", "speed": 3.5, "count": 4, "title": "sir", "offset": [0, 1, 0],
     "tint": "#FF000080", "flag": true, "target": "@Body/Sword", "recorder": "@Body",
     "points": ["@", "@Body", null]}
  ],
  "children": [
    {"name": "Body", "components": [{"type": "Recorder", "label": "body"}],
     "children": [{"name": "Sword", "active": false}]}
  ]
})";

TEST_F(SceneTest, TemplateLoadsWithFieldsAndInternalReferences) {
    WriteAsset("Resources/Unit/Knight.json", kUnitTemplate);
    const Object* knight = engine::Resources::LoadTemplate("Unit/Knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight, engine::Resources::LoadTemplate("Unit/Knight"));  // cached
    // The cached template is a pattern to copy from, not an object taking part in the world.
    EXPECT_FALSE(knight->IsLive());
    EXPECT_EQ(knight->Layer(), engine::Layers::NameToLayer("Player"));
    const auto* linked = knight->GetComponent<Linked>();
    ASSERT_NE(linked, nullptr);
    EXPECT_FLOAT_EQ(linked->speed, 3.5f);
    EXPECT_EQ(linked->count, 4);
    EXPECT_EQ(linked->title, "sir");
    EXPECT_EQ(linked->offset, engine::Vec3(0, 1, 0));
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(linked->tint.a, 128.0 / 255, 1e-6);
    EXPECT_TRUE(linked->flag);
    // Find reaches Sword although it is inactive, and its path leaves out the root's own name.
    const Object* sword = knight->GetTransform().Find("Body/Sword");
    EXPECT_EQ(linked->target.get(), sword);
    EXPECT_FALSE(sword->ActiveSelf());
    EXPECT_EQ(linked->recorder.get(),
              knight->GetTransform().Find("Body")->GetComponent<Recorder>());
    ASSERT_EQ(linked->points.size(), 3u);
    EXPECT_EQ(linked->points[0].get(), knight);
    // A null in the list keeps its place as an empty handle, so the size stays 3.
    EXPECT_FALSE(linked->points[2].alive());
}

// A copy's references must not lead back into what it was copied from. Those that pointed inside
// the source tree are turned to the matching object or component of the copy; those that pointed
// elsewhere are left as they were.
TEST_F(SceneTest, CopyRepointsInternalReferencesAndKeepsOuterOnes) {
    WriteAsset("Resources/Unit/Knight.json", kUnitTemplate);
    const Object* knight = engine::Resources::LoadTemplate("Unit/Knight");
    ASSERT_NE(knight, nullptr);
    Object& outside = World::Get().CreateObject("Castle");

    Object& copy = engine::Instantiate(*knight);
    EXPECT_EQ(copy.Name(), "Knight(Clone)");
    EXPECT_TRUE(copy.IsLive());
    auto* linked = copy.GetComponent<Linked>();
    EXPECT_EQ(linked->target.get(), copy.GetTransform().Find("Body/Sword"));
    EXPECT_EQ(linked->recorder.get(), copy.GetTransform().Find("Body")->GetComponent<Recorder>());
    EXPECT_EQ(linked->points[0].get(), &copy);
    EXPECT_EQ(linked->recorder->label, "body");
    EXPECT_EQ(copy.GetTransform().LocalScale(), engine::Vec3(2, 2, 2));

    // A live object copied again: references outside the copied tree stay.
    linked->target = &outside;
    // Two references of one component now part ways: target points at Castle, outside the copied
    // tree, and is kept, while points[1] is Body inside it and moves to the second copy's own
    // Body.
    Object& second = engine::Instantiate(copy);
    EXPECT_EQ(second.Name(), "Knight(Clone)(Clone)");
    EXPECT_EQ(second.GetComponent<Linked>()->target.get(), &outside);
    EXPECT_EQ(second.GetComponent<Linked>()->points[1].get(), second.GetTransform().Find("Body"));
}

TEST_F(SceneTest, CopyUnderParentKeepsLocalOrWorldPlacement) {
    WriteAsset("Resources/Levels/Level1.json",
               R"({"name": "Level1", "transform": {"position": [5, 0, 0]}})");
    Object& root = World::Get().CreateObject("LogicRoot");
    root.GetTransform().SetPosition({0, 0, 100});
    const Object* level = engine::Resources::LoadTemplate("Levels/Level1");
    ASSERT_NE(level, nullptr);

    // The template's (5, 0, 0) is taken as local to the parent, so in the world this copy stands
    // at (5, 0, 100).
    Object& local = engine::Instantiate(*level, &root, engine::Placement::KeepLocal);
    EXPECT_EQ(local.Parent(), &root);
    EXPECT_EQ(local.GetTransform().LocalPosition(), engine::Vec3(5, 0, 0));
    // Here (5, 0, 0) is the place in the world, so with the parent at z = 100 the local position
    // has to become (5, 0, -100).
    Object& world = engine::Instantiate(*level, &root, engine::Placement::KeepWorld);
    EXPECT_EQ(world.GetTransform().Position(), engine::Vec3(5, 0, 0));
}

TEST_F(SceneTest, CopyRunsHooksOnceTheWholeTreeIsIn) {
    struct Looker : engine::Behaviour {
        ENGINE_COMPONENT(Looker)
        bool sawChild = false;
        // Looks for a child from within the hook. If hooks ran while the tree was still being
        // copied, the root's component could be called before Body exists and sawChild would stay
        // false.
        void Created() override { sawChild = Owner().GetTransform().Find("Body") != nullptr; }
    };
    // A type declared inside a test is not among those SetUp registers, so it has to be added
    // before the template naming it is loaded.
    engine::ComponentRegistry::Get().Register<Looker>();
    WriteAsset(
        "Resources/T.json",
        R"({"name": "T", "components": [{"type": "Looker"}], "children": [{"name": "Body"}]})");
    const Object* t = engine::Resources::LoadTemplate("T");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(engine::Instantiate(*t).GetComponent<Looker>()->sawChild);
}

// One damaged file and what its error must hold: where is the JSON path of the faulty value, or
// the line for text that is not valid JSON, and what is a piece of the message.
struct BadTemplate {
    const char* text;
    const char* where;
    const char* what;
};

// Derives from SceneTest so that the test components are registered here too; otherwise the cases
// about fields of Linked would fail on the type name instead.
class BadTemplateTest : public SceneTest, public testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplateTest, ErrorNamesFileAndJsonPath) {
    WriteAsset("Resources/Bad.json", GetParam().text);
    EXPECT_EQ(engine::Resources::LoadTemplate("Bad"), nullptr);
    // One fault gives one line. A second line, say from the caller repeating the failure, would
    // break this.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_THAT(line, testing::HasSubstr("Resources/Bad.json"));
    EXPECT_THAT(line, testing::HasSubstr(GetParam().where));
    EXPECT_THAT(line, testing::HasSubstr(GetParam().what));
}

// Each path leads to the smallest faulty part: the misspelt key itself for "sped", the value for a
// wrong kind of data, the whole list when its length is wrong. Indexes count from 0, so
// /children/0/components/0/sped is in the first component of the first child.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    testing::Values(BadTemplate{R"({"components": [{"type": "Knigt"}]})", "/components/0/type",
                                "unknown component type \"Knigt\""},
                    BadTemplate{
                        R"({"children": [{"components": [{"type": "Linked", "sped": 1}]}]})",
                        "/children/0/components/0/sped", "unknown field \"sped\" of Linked"},
                    BadTemplate{R"({"components": [{"type": "Linked", "speed": "fast"}]})",
                                "/components/0/speed", "expected a number, found a text"},
                    BadTemplate{R"({"components": [{"type": "Linked", "count": 1.5}]})",
                                "/components/0/count", "expected an integer"},
                    BadTemplate{R"({"components": [{"type": "Linked", "target": "@Nope"}]})",
                                "/components/0/target", "names no object"},
                    BadTemplate{R"({"layer": "Lava"})", "/layer", "unknown layer \"Lava\""},
                    BadTemplate{R"({"transform": {"position": [1, 2]}})", "/transform/position",
                                "list of 3 numbers"},
                    BadTemplate{R"({"name": "x",})", "line 1", ""}));

// Prefetching does the reading early and changes nothing else the game can see: a good template
// ends up in the cache that LoadTemplate uses, and a bad one is reported only when it is really
// asked for.
TEST_F(SceneTest, PrefetchedTemplatesAreTheCachedOnesAndFailuresWaitForTheirLoad) {
    WriteAsset("Resources/Unit/Knight.json", kUnitTemplate);
    WriteAsset("Resources/Bad.json", R"({"components": [{"type": "Knigt"}]})");
    EXPECT_TRUE(engine::Resources::PrefetchTemplate("Unit/Knight"));
    // Read ahead: the file's later damage does not reach the one the game gets.
    std::ofstream(engine::Resources::AssetsRoot() / "Resources/Unit/Knight.json") << "{";
    const Object* knight = engine::Resources::LoadTemplate("Unit/Knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->Name(), "Knight");
    // The file is broken by now, so success here means the cached template was found without
    // reading again.
    EXPECT_TRUE(engine::Resources::PrefetchTemplate("Unit/Knight"));
    EXPECT_EQ(engine::Resources::LoadTemplate("Unit/Knight"), knight);

    for (const char* path : {"Bad", "Missing", "../Scenes/Entry"}) {
        EXPECT_FALSE(engine::Resources::PrefetchTemplate(path)) << path;
    }
    // The three failures were told by the return value alone. They must not be remembered as
    // already reported either, since the loads below have to log them.
    EXPECT_TRUE(log.Lines().empty());
    // Each failure is still told by the load that needs the template, as without the prefetch.
    std::vector<std::string> told;
    for (const char* path : {"Bad", "Missing", "../Scenes/Entry"}) {
        EXPECT_EQ(engine::Resources::LoadTemplate(path), nullptr) << path;
        // The newest line is taken after each load, so told keeps the order of the paths: Bad,
        // Missing, then the one that climbs out.
        told.push_back(log.Lines().back().text);
    }
    EXPECT_THAT(told[0], testing::HasSubstr("Resources/Bad.json"));
    EXPECT_THAT(told[1], testing::HasSubstr("\"Missing\" not found"));
    EXPECT_THAT(told[2], testing::HasSubstr("\"../Scenes/Entry\" not found"));
}

// A template whose root has `levels` objects nested one in the other, the root included.
std::string nestedChildren(int levels) {
    std::string text;
    // Starts at 1 because the leaf is a level of its own: for 3 levels two wrappers are opened,
    // the leaf written, and the same two closed below. For 1 level the leaf is all there is.
    for (int i = 1; i < levels; ++i) {
        text += R"({"name": "n", "children": [)";
    }
    text += R"({"name": "leaf"})";
    for (int i = 1; i < levels; ++i) {
        text += "]}";
    }
    return text;
}

// Two limits meet here: 100 levels of objects in a template, and 256 levels of brackets in any
// JSON text. A template of exactly 100 levels must still load and copy; one more is refused with
// the place named.
TEST_F(SceneTest, DeepTemplatesAreRefusedWithTheirPlace) {
    WriteAsset("Resources/Deep100.json", nestedChildren(100));
    const Object* deepest = engine::Resources::LoadTemplate("Deep100");
    ASSERT_NE(deepest, nullptr);
    EXPECT_NE(engine::Instantiate(*deepest).GetTransform().Find([] {
        std::string path = "n";
        // Of the 100 levels, 99 are named "n" and the first of those is the root, which the path
        // leaves out. That gives 98 times "n", one before the loop and 97 from it, and then
        // "leaf".
        for (int i = 2; i < 99; ++i) {
            path += "/n";
        }
        return path + "/leaf";
    }()),
              nullptr);

    std::string place;
    // The root needs no step, so 100 steps of "/children/0" lead to the object on level 101, the
    // first one too deep.
    for (int i = 1; i < 101; ++i) {
        place += "/children/0";
    }
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // Deep101 opens 101 objects and 100 lists, 201 brackets, so it passes the bracket limit and
    // meets the object limit. In Deep11000 each level opens two brackets in 27 characters: 128
    // levels use up 256 brackets and 3456 columns, and the next bracket is at column 3457. In
    // DeepPosition two brackets are open after 27 characters, so the 255th "[" is the 257th
    // bracket, at column 27 + 255 = 282.
    const Case cases[] = {
        {"Deep101", nestedChildren(101),
         place + ": objects nested deeper than 100 levels of children"},
        {"Deep11000", nestedChildren(11000),
         "line 1, column 3457: arrays and objects nested deeper than 256 levels"},
        {"DeepPosition",
         R"({"transform": {"position": )" + std::string(100000, '[') + std::string(100000, ']') +
             "}}",
         "line 1, column 282: arrays and objects nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one line, so those of the case before must go first.
        log.Clear();
        WriteAsset(std::string("Resources/") + c.name + ".json", c.text);
        EXPECT_EQ(engine::Resources::LoadTemplate(c.name), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0].text,
                    testing::HasSubstr(std::string("Resources/") + c.name + ".json: " + c.message));
    }
}

// Error messages quote what the file holds, so a huge value could flood the log. Each text puts
// 60000 characters in another quoted place: a component type, a field name, a top-level key, a
// layer, a reference and a colour.
TEST_F(SceneTest, ErrorsQuoteOnlyAnExcerptOfAHugeValue) {
    const std::string huge(60000, 'x');
    const std::string texts[] = {
        R"({"components": [{"type": ")" + huge + R"("}]})",
        R"({"components": [{"type": "Linked", ")" + huge + R"(": 1}]})",
        R"({")" + huge + R"(": 1})",
        R"({"layer": ")" + huge + R"("})",
        R"({"components": [{"type": "Linked", "target": "@)" + huge + R"("}]})",
        R"({"components": [{"type": "Linked", "tint": "#)" + huge + R"("}]})",
    };
    for (const std::string& text : texts) {
        // The trace is cut as well, or a failing check would print the huge text itself.
        SCOPED_TRACE(text.substr(0, 60));
        log.Clear();
        WriteAsset("Resources/Huge.json", text);
        EXPECT_EQ(engine::Resources::LoadTemplate("Huge"), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_LT(line.size(), 600u) << line.substr(0, 700);
        // The dots right after the x's show that the value was quoted in part, not left out.
        EXPECT_THAT(line, testing::HasSubstr("xxx..."));
    }
}

TEST_F(SceneTest, ResourcePathsCannotLeaveResources) {
    // The file really exists just above Resources, so a null result for "../Secret" comes from
    // refusing the path and not from a missing file.
    WriteAsset("Secret.json", R"({"name": "outside"})");
    // Three ways out: straight up, up again after first going down into a folder, and an absolute
    // path. The word "refused" in the log tells them from a template that is merely not found.
    for (const char* path : {"../Secret", "Unit/../../Secret", "/etc/passwd"}) {
        log.Clear();
        EXPECT_EQ(engine::Resources::LoadTemplate(path), nullptr) << path;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "refused"), 1) << path;
    }
    EXPECT_FALSE(engine::Resources::LoadText("../ProjectSettings").has_value());
}

// The path leaves out both "Resources/" and ".json". The text comes back character for character,
// and a missing file gives an empty optional, not an empty string.
TEST_F(SceneTest, TextAssetsLoadByResourcePath) {
    WriteAsset("Resources/Configs/Ink.json", R"([{"Level": 1, "Max": 100}])");
    EXPECT_EQ(engine::Resources::LoadText("Configs/Ink"), R"([{"Level": 1, "Max": 100}])");
    EXPECT_FALSE(engine::Resources::LoadText("Configs/Missing").has_value());
}

TEST_F(SceneTest, PersistentObjectsSurviveSceneLoadsOthersDoNot) {
    WriteAsset("Scenes/Main.json", R"({"objects": [{"name": "Showcase"}]})");
    WriteAsset("Scenes/Scene1.json",
               R"({"objects": [{"name": "LogicRoot", "children": [{"name": "Castle"}]}]})");
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));
    Object& ui = World::Get().CreateObject("UIRoot");
    // Only the top object is marked; MainUI lives through the load because it hangs under UIRoot.
    ui.SetPersistent();
    Object& screen = World::Get().CreateObject("MainUI");
    screen.SetParent(&ui);
    // A handle rather than a pointer, since it is asked about the object after the scene load has
    // destroyed it.
    engine::Ref<Object> showcase = World::Get().Find("Showcase");

    engine::Scenes::Load("Scene1");
    // Load only records the request; the swap of scenes takes place within this frame.
    Step();
    EXPECT_FALSE(showcase.alive());
    EXPECT_EQ(World::Get().Find("UIRoot/MainUI"), &screen);
    EXPECT_NE(World::Get().Find("LogicRoot/Castle"), nullptr);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Scene1");
}

// Covers both kinds of hold. With a number the hold runs out by itself: HoldLoads(2) lets two
// frames pass and the third loads. Without one it lasts until ReleaseLoads.
TEST_F(SceneTest, HeldLoadWaitsForItsFramesOrTheRelease) {
    WriteAsset("Scenes/Main.json", R"({"objects": [{"name": "Showcase"}]})");
    WriteAsset("Scenes/Scene1.json", R"({"objects": [{"name": "LogicRoot"}]})");
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));

    engine::Scenes::HoldLoads(2);
    engine::Scenes::Load("Scene1");
    Step();
    Step();
    EXPECT_EQ(engine::Scenes::ActiveName(), "Main");
    EXPECT_EQ(engine::Scenes::PendingLoadName(), "Scene1");
    EXPECT_TRUE(engine::Scenes::LoadsHeld());
    Step();
    EXPECT_EQ(engine::Scenes::ActiveName(), "Scene1");
    EXPECT_FALSE(engine::Scenes::LoadsHeld());
    EXPECT_EQ(engine::Scenes::PendingLoadName(), "");

    engine::Scenes::HoldLoads();
    engine::AsyncOperationPtr load = engine::Scenes::LoadAsync("Main");
    // Five frames are more than an unheld async load takes, so the old scene still being active
    // shows the hold at work. Meanwhile progress stands at one half and isDone stays false.
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    EXPECT_EQ(engine::Scenes::ActiveName(), "Scene1");
    EXPECT_FALSE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 0.5f);
    engine::Scenes::ReleaseLoads();
    Step();
    EXPECT_EQ(engine::Scenes::ActiveName(), "Main");
    EXPECT_TRUE(load->isDone);
}

// The new scene has to be read and checked before the old one is cleared away, or a damaged file
// would leave an empty world. The path in the error starts at the scene file's own top, hence
// /objects/0/layer.
TEST_F(SceneTest, DamagedSceneKeepsTheCurrentOne) {
    WriteAsset("Scenes/Main.json", R"({"objects": [{"name": "Showcase"}]})");
    WriteAsset("Scenes/Broken.json", R"({"objects": [{"name": "x", "layer": "Lava"}]})");
    ASSERT_TRUE(engine::Scenes::LoadNow("Main"));
    engine::Scenes::Load("Broken");
    Step();
    EXPECT_EQ(engine::Scenes::ActiveName(), "Main");
    EXPECT_NE(World::Get().Find("Showcase"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Scenes/Broken.json: /objects/0/layer"), 1);
}

// A scene has no single root, so the first part of a reference is the name of a top-level object:
// "@B/C" is C under B. A is listed before B, so the reference can be settled only once all the
// objects exist.
TEST_F(SceneTest, SceneReferencesStartAtTopLevelNames) {
    WriteAsset("Scenes/S.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Linked", "target": "@B/C"}]},
        {"name": "B", "children": [{"name": "C"}]}]})");
    ASSERT_TRUE(engine::Scenes::LoadNow("S"));
    EXPECT_EQ(World::Get().Find("A")->GetComponent<Linked>()->target.get(),
              World::Get().Find("B/C"));
}

}  // namespace
