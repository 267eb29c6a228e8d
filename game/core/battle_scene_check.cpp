/*
 * Builds each scene that the level table names and checks that it holds the objects a battle
 * relies on, then checks one item of the game screen's template. CheckBattleScenes first folds the
 * levels into a map of scene names, so a scene shared by many levels is built once. Each scene's
 * object tree then goes to its own SceneChecker, which looks up components and reports what is
 * absent with the JSON path. Scenes that cannot be built are skipped.
 */
#include "game/core/battle_scene_check.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/error.h"
#include "engine/core/object.h"
#include "engine/json/json.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template_loader.h"
#include "engine/ui/image.h"
#include "game/battle/castal.h"
#include "game/battle/coin_box_hud.h"
#include "game/core/config.h"
#include "game/ui/game_ui.h"

namespace inkhold {
namespace {

// The JSON path of an object in the tree it was built from: scenes list their top-level objects
// under "/objects", templates start at the root.
std::string jsonPath(const engine::Object& object,
                     const std::vector<std::unique_ptr<engine::Object>>* sceneRoots) {
    // Climbs to the root and adds one step per level on the way back. In a scene, the child with
    // sibling index 1 under the third top-level object gives "/objects/2/children/1"; in a
    // template, where sceneRoots is null, the same child of the root gives "/children/1".
    const engine::Object* parent = object.Parent();
    if (parent == nullptr) {
        if (sceneRoots == nullptr) {
            return "";
        }
        for (size_t i = 0; i < sceneRoots->size(); ++i) {
            if ((*sceneRoots)[i].get() == &object) {
                return "/objects/" + std::to_string(i);
            }
        }
        // A parentless object that is not among the roots gets an empty path.
        return "";
    }
    return jsonPath(*parent, sceneRoots) + "/children/" +
           std::to_string(object.GetTransform().SiblingIndex());
}

// Both parts are required: a child found under the name "Image", and an Image component on that
// child itself.
bool hasFilledImage(const engine::Object& bar) {
    const engine::Object* image = bar.GetTransform().Find("Image");
    return image != nullptr && image->GetComponent<engine::Image>() != nullptr;
}

// Returns the first match in the order of the roots, or null; further components of the same type
// are not looked at.
template <typename T>
T* findInScene(const std::vector<std::unique_ptr<engine::Object>>& roots) {
    for (const auto& root : roots) {
        if (T* found = root->GetComponentInChildren<T>(true)) {
            return found;
        }
    }
    return nullptr;
}

// Owns the object tree, so the component pointers found during a check stay valid as long as the
// checker lives. The error vector belongs to the caller and must outlive it.
class SceneChecker {
public:
    SceneChecker(std::string file, std::vector<std::unique_ptr<engine::Object>> roots,
                 std::vector<std::string>& errors)
        : file_(std::move(file)), roots_(std::move(roots)), errors_(errors) {}

    void CheckCastle() {
        Castal* castle = findInScene<Castal>(roots_);
        // The remaining checks read through this pointer, so a scene without a castle yields this
        // one error only.
        if (castle == nullptr) {
            fail("/objects", "no \"Castal\": every battle needs the player's castle");
            return;
        }
        const engine::Object& owner = castle->Owner();
        const std::string at = componentPath(*castle);
        if (owner.GetComponent<engine::Collider>() == nullptr) {
            fail(jsonPath(owner, &roots_) + "/components", "no collider: arrows hit the castle");
        }
        if (owner.GetComponent<engine::Body>() == nullptr) {
            fail(jsonPath(owner, &roots_) + "/components", "no \"Body\" on the castle");
        }
        if (!castle->HudInitPoint) {
            fail(at + "/HudInitPoint", "missing: where the health bar is placed");
        }
        // The order matters: the bar is dereferenced only once the reference is known to be set.
        if (!castle->Hud) {
            fail(at + "/Hud", "missing: the castle's health bar");
        } else if (!hasFilledImage(*castle->Hud)) {
            fail(jsonPath(*castle->Hud, &roots_) + "/children",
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
            fail(jsonPath(*hud->Temp, &roots_) + "/children",
                 "no child \"Image\" with an image: each coin-box bar fills it");
        }
    }

private:
    std::string componentPath(const engine::Component& component) const {
        const engine::Object& owner = component.Owner();
        return jsonPath(owner, &roots_) + "/components/" +
               std::to_string(owner.ComponentIndex(component));
    }
    void fail(const std::string& where, const std::string& what) {
        errors_.push_back(engine::ContentError(file_, where, what).what());
    }

    std::string file_;
    std::vector<std::unique_ptr<engine::Object>> roots_;
    std::vector<std::string>& errors_;
};

// The scene as built from its file; nullopt when it does not load, which the scene check reports.
std::optional<std::vector<std::unique_ptr<engine::Object>>> buildScene(
    const std::filesystem::path& file) {
    // An unreadable file, a parse error and a failed build all end as nullopt, so the caller has
    // one case to skip.
    std::optional<std::string> text = engine::Resources::ReadFile(file);
    if (!text) {
        return std::nullopt;
    }
    try {
        engine::json::Document document = engine::json::Document::Parse(*text, file.string());
        return engine::BuildScene(document.Root(), file.string());
    } catch (const engine::EngineError&) {
        return std::nullopt;
    }
}

void checkSelectionItem(std::vector<std::string>& errors) {
    const char* kScreen = "Prefabs/UI/GameUI";
    const engine::Object* screen = engine::Resources::LoadTemplate(kScreen);
    // The path is needed besides the loaded template because the errors name the file.
    std::optional<std::filesystem::path> file = engine::Resources::Resolve(kScreen, {".json"});
    if (screen == nullptr || !file) {
        return;  // the template check reports a screen that does not load
    }
    const auto* gameUI = screen->GetComponentInChildren<GameUI>(true);
    if (gameUI == nullptr) {
        errors.push_back(
            engine::ContentError(file->string(), "", "no \"GameUI\" component").what());
        return;
    }
    // An unset SelectionItem is passed over without an error; only one that is set must have the
    // picture child.
    if (gameUI->SelectionItem && !hasFilledImage(*gameUI->SelectionItem)) {
        errors.push_back(
            engine::ContentError(file->string(),
                                 jsonPath(*gameUI->SelectionItem, nullptr) + "/children",
                                 "no child \"Image\" with an image: each unit "
                                 "toggle shows its unit's picture there")
                .what());
    }
}

}  // namespace

std::vector<std::string> CheckBattleScenes() {
    std::vector<std::string> errors;
    Config& config = Config::Instance();
    // Level 1 stands for the whole level table: if it can be found, the tables are taken as loaded
    // and are not read again.
    if (config.GetLevelData("1") == nullptr) {
        try {
            config.LoadAll();
        } catch (const engine::EngineError&) {
            return errors;  // the table check reports it
        }
    }
    // Scene name -> whether a coin-box level is played in it.
    std::map<std::string, bool> scenes;
    // Stops at the first number without a record, so levels after a gap are not visited.
    for (int level = 1; const JsonRecord* record = config.GetLevelData(std::to_string(level));
         ++level) {
        try {
            const std::string scene = record->Text("Scene");
            if (engine::Scenes::Exists(scene)) {
                // Once true, the flag stays true: types 1, 2, 1 in one scene give false, true,
                // true. The entry is created before Type is read, so a scene whose Type cannot be
                // read still gets the castle check.
                scenes[scene] = scenes[scene] || record->Int("Type") == 2;
            }
        } catch (const engine::EngineError&) {
            // A record without a scene or type is the table check's to report.
        }
    }
    for (const auto& [scene, hasCoinBoxes] : scenes) {
        const std::filesystem::path file =
            engine::Resources::AssetsRoot() / "Scenes" / (scene + ".json");
        auto roots = buildScene(file);
        if (!roots) {
            continue;
        }
        // The tree is moved into the checker, so roots must not be used after this line.
        SceneChecker checker(file.string(), std::move(*roots), errors);
        checker.CheckCastle();
        if (hasCoinBoxes) {
            checker.CheckCoinBoxBars();
        }
    }
    checkSelectionItem(errors);
    return errors;
}

}  // namespace inkhold
