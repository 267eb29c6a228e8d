/*
 * Goes through fixed lists of scene, screen and template names and adds a line for each one that
 * is absent. Screens and other templates share checkTemplate, which separates a missing file, a
 * template that does not load and a root without the expected component. Each list entry carries
 * the reason it is needed, and that text ends the error line. A new resource loaded by name needs
 * its own entry here.
 */
#include "game/checks/named_resource_check.h"

#include <filesystem>
#include <optional>

#include "engine/core/error.h"
#include "engine/core/object.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace inkhold {
namespace {

struct NamedScene {
    const char* name;
    const char* need;
};
// Loaded by GameManager: the main screen's scene and the trial level's.
constexpr NamedScene kScenes[] = {
    {"Main", "the game loads it after the start and after every level"},
    {"Scene1", "the max-level trial is played in it"},
};

// Opened by name through UIManager (its UIPath, "Prefabs/UI/").
constexpr const char* kScreens[] = {"MainUI", "GameUI",    "WinUI",
                                    "LoseUI", "SettingUI", "TestMaxLevelUI"};

// Only component may be null; path and need are turned into std::string and must point to text.
struct NamedTemplate {
    const char* path;
    const char* component;  // the one the game reads from the root; null: any template will do
    const char* need;
};
constexpr NamedTemplate kTemplates[] = {
    {"Prefabs/UI/UIRoot", nullptr, "every screen is opened under the UI root made from it"},
    {"Levels/MaxTestLevel", nullptr, "the max-level trial places its level from it"},
    {"Unit/Arrow/Arrow", "Arrow", "archers shoot copies of it"},
    {"Effects/hit", nullptr, "the effect pool shows hits with it"},
    {"Effects/die", nullptr, "the effect pool shows deaths with it"},
};

// Adds at most one line per template: a missing file ends the check, since there is no root to
// search for the component.
void checkTemplate(const std::string& path, const char* component, const std::string& need,
                   std::vector<std::string>& errors) {
    std::optional<std::filesystem::path> file = engine::Resources::Resolve(path, {".json"});
    if (!file) {
        errors.push_back(path + ": missing; " + need);
        return;
    }
    const engine::Object* root = engine::Resources::LoadTemplate(path);
    if (root == nullptr || component == nullptr) {
        return;  // a template that does not load is the template check's to report
    }
    // The component is looked up by its type name as text, so the string in the list must match
    // that name exactly.
    if (root->GetComponentByTypeName(component) == nullptr) {
        errors.push_back(engine::ContentError(
                             file->string(), "/components",
                             std::string("no \"") + component + "\" component on the root; " + need)
                             .what());
    }
}

}  // namespace

std::vector<std::string> CheckNamedResources() {
    std::vector<std::string> errors;
    for (const NamedScene& scene : kScenes) {
        if (!engine::Scenes::Exists(scene.name)) {
            errors.push_back(std::string("Scenes/") + scene.name + ": missing; " + scene.need);
        }
    }
    for (const char* screen : kScreens) {
        // The screen name serves twice, as file name and as component type: "WinUI" asks for the
        // template "Prefabs/UI/WinUI" with a "WinUI" component on its root.
        checkTemplate(std::string("Prefabs/UI/") + screen, screen,
                      std::string("the game opens the screen \"") + screen + "\" through it",
                      errors);
    }
    for (const NamedTemplate& named : kTemplates) {
        checkTemplate(named.path, named.component, named.need, errors);
    }
    return errors;
}

}  // namespace inkhold
