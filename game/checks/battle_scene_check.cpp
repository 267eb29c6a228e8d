/*
 * Builds the battle scenes and reports the pieces they lack as lines of text, without playing a
 * level. Scene names from the level table and the trial scene go into a map first, so a scene
 * shared by many levels is built and reported once. A SceneChecker then takes over the built
 * objects of one scene at a time, and the GameUI template is looked at last. All findings go into
 * one vector, which the checker holds by reference. What does not load is passed over here,
 * because other checks report it.
 */
#include "game/checks/battle_scene_check.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/error.h"
#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "game/battle/castal.h"
#include "game/battle/coin_box_hud.h"
#include "game/checks/check_support.h"
#include "game/core/config.h"
#include "game/ui/game_ui.h"

namespace inkhold {
namespace {

// GameManager::LoadTestMaxLevel plays the trial level there.
constexpr const char* kTrialScene = "Scene1";

// Tests that the child exists and carries the image component itself; an "Image" child without the
// component counts as missing.
bool hasFilledImage(const engine::Object& bar) {
    const engine::Object* image = bar.GetTransform().Find("Image");
    return image != nullptr && image->GetComponent<engine::Image>() != nullptr;
}

// Searches the roots in their order and returns the first match, switched-off objects included, or
// null. The roots own the result, so the pointer must not be used after they are destroyed.
template <typename T>
T* findInScene(const SceneRoots& roots) {
    for (const auto& root : roots) {
        if (T* found = root->GetComponentInChildren<T>(engine::Inactive::Include)) {
            return found;
        }
    }
    return nullptr;
}

// Owns the built roots while its checks run, so the objects they find stay alive. The error vector
// belongs to the caller and must outlive the checker.
class SceneChecker {
public:
    SceneChecker(std::string file, SceneRoots roots, std::vector<std::string>& errors)
        : file_(std::move(file)), roots_(std::move(roots)), errors_(errors) {}

    // Without a castle there is nothing further to inspect, so that case gives one error and ends.
    // Otherwise each piece is tested on its own, and one castle can add several lines in a single
    // run.
    void CheckCastle() {
        Castal* castle = findInScene<Castal>(roots_);
        if (castle == nullptr) {
            fail("/objects", "no \"Castal\": every battle needs the player's castle");
            return;
        }
        const engine::Object& owner = castle->Owner();
        const std::string at = componentPath(*castle);
        if (owner.GetComponent<engine::Collider>() == nullptr) {
            fail(JsonPathOf(owner, &roots_) + "/components", "no collider: arrows hit the castle");
        }
        if (owner.GetComponent<engine::Body>() == nullptr) {
            fail(JsonPathOf(owner, &roots_) + "/components", "no \"Body\" on the castle");
        }
        if (!castle->HudInitPoint) {
            fail(at + "/HudInitPoint", "missing: where the health bar is placed");
        }
        // The unset reference is ruled out first, because the other branch dereferences it to look
        // for the image.
        if (!castle->Hud) {
            fail(at + "/Hud", "missing: the castle's health bar");
        } else if (!hasFilledImage(*castle->Hud)) {
            fail(JsonPathOf(*castle->Hud, &roots_) + "/children",
                 "no child \"Image\" with an image: the castle's health bar fills it");
        }
    }

    void CheckCoinBoxBars() {
        CoinBoxHud* hud = findInScene<CoinBoxHud>(roots_);
        if (hud == nullptr) {
            fail("/objects", "no \"CoinBoxHud\": coin-box levels are played in this scene");
            return;
        }
        if (!hud->Temp) {
            fail(componentPath(*hud) + "/Temp", "missing: the bar copied over each coin box");
        } else if (!hasFilledImage(*hud->Temp)) {
            fail(JsonPathOf(*hud->Temp, &roots_) + "/children",
                 "no child \"Image\" with an image: each coin-box bar fills it");
        }
    }

    // The game puts the level's template under it; it must be there and switched on.
    void CheckLogicRoot() {
        // Open list of a depth-first walk without recursion: roots go in first, and children are
        // added as their parent is taken out.
        std::vector<const engine::Object*> open;
        for (const auto& root : roots_) {
            open.push_back(root.get());
        }
        while (!open.empty()) {
            const engine::Object* object = open.back();
            open.pop_back();
            // Skipping here drops the whole subtree, since its children are never pushed. A
            // "LogicRoot" that is itself switched on but sits under a switched-off parent
            // therefore does not count.
            if (!object->ActiveSelf()) {
                continue;
            }
            if (object->Name() == "LogicRoot") {
                return;
            }
            for (const engine::Object* child : object->GetTransform().Children()) {
                open.push_back(child);
            }
        }
        fail("/objects", "no active \"LogicRoot\": levels are placed under it");
    }

private:
    // For the component at index 1 of the third scene root this gives "/objects/2/components/1".
    std::string componentPath(const engine::Component& component) const {
        const engine::Object& owner = component.Owner();
        return JsonPathOf(owner, &roots_) + "/components/" +
               std::to_string(owner.ComponentIndex(component));
    }
    // The ContentError is built only for its formatted message and is never thrown, so the checks
    // carry on after a failure.
    void fail(const std::string& where, const std::string& what) {
        errors_.push_back(engine::ContentError(file_, where, what).what());
    }

    std::string file_;
    SceneRoots roots_;
    std::vector<std::string>& errors_;
};

void checkSelectionItem(std::vector<std::string>& errors) {
    const char* kScreen = "Prefabs/UI/GameUI";
    const engine::Object* screen = engine::Resources::LoadTemplate(kScreen);
    std::optional<std::filesystem::path> file = engine::Resources::Resolve(kScreen, {".json"});
    // Both are needed below: the loaded template to search, and the resolved file to name in an
    // error.
    if (screen == nullptr || !file) {
        return;  // the template check reports a screen that does not load
    }
    const auto* gameUI = screen->GetComponentInChildren<GameUI>(engine::Inactive::Include);
    if (gameUI == nullptr) {
        errors.push_back(
            engine::ContentError(file->string(), "", "no \"GameUI\" component").what());
        return;
    }
    if (gameUI->SelectionItem && !hasFilledImage(*gameUI->SelectionItem)) {
        errors.push_back(
            engine::ContentError(file->string(),
                                 JsonPathOf(*gameUI->SelectionItem, nullptr) + "/children",
                                 "no child \"Image\" with an image: each unit "
                                 "toggle shows its unit's picture there")
                .what());
    }
}

}  // namespace

std::vector<std::string> CheckBattleScenes() {
    std::vector<std::string> errors;
    Config& config = Config::Instance();
    if (!TablesLoadedForCheck()) {
        return errors;
    }
    // Scene name -> whether a coin-box level is played in it.
    std::map<std::string, bool> scenes;
    // Runs from level 1 to the first key without a record, so a table with 1, 2 and 4 is read up
    // to 2.
    for (int level = 1; const JsonRecord* record = config.GetLevelData(std::to_string(level));
         ++level) {
        try {
            const std::string scene = record->Text("Scene");
            if (engine::Scenes::Exists(scene)) {
                // The flag only ever turns on: a scene used by a type 2 level and later by a type
                // 1 level stays true. Reading scenes[scene] adds the entry before Int runs, so a
                // scene whose record has an unreadable type is still checked for its castle and
                // LogicRoot.
                scenes[scene] = scenes[scene] || record->Int("Type") == 2;
            }
        } catch (const engine::EngineError&) {
            // A record without a scene or type is the table check's to report.
        }
    }
    // The trial level is played in its own scene, whatever the table says.
    if (engine::Scenes::Exists(kTrialScene)) {
        // try_emplace leaves an existing entry alone, so a true set by the table is not
        // overwritten.
        scenes.try_emplace(kTrialScene, false);
    }
    for (const auto& [scene, hasCoinBoxes] : scenes) {
        const std::filesystem::path file =
            engine::Resources::AssetsRoot() / "Scenes" / (scene + ".json");
        auto roots = BuildSceneForCheck(file);
        if (!roots) {
            continue;
        }
        // The roots move into the checker and are destroyed with it at the end of this pass,
        // before the next scene is built.
        SceneChecker checker(file.string(), std::move(*roots), errors);
        checker.CheckCastle();
        checker.CheckLogicRoot();
        if (hasCoinBoxes) {
            checker.CheckCoinBoxBars();
        }
    }
    checkSelectionItem(errors);
    return errors;
}

}  // namespace inkhold
