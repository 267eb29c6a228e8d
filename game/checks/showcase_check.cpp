/*
 * Builds each scene file, finds the showcases in it and follows their group names to templates,
 * whose markers are then checked. Scenes are visited in sorted order, and one set of group names
 * is kept across all of them. A group that cannot be resolved is reported at every place that
 * names it, while the markers of an existing group are checked only once. Scenes and groups that
 * do not load are skipped.
 */
#include "game/checks/showcase_check.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/error.h"
#include "engine/core/object.h"
#include "engine/scene/resources.h"
#include "game/battle/unit_types.h"
#include "game/checks/check_support.h"
#include "game/ui/main_scene_showcase.h"

namespace inkhold {
namespace {

// Passing the error code makes a folder that cannot be opened give an empty list instead of an
// exception.
std::vector<std::filesystem::path> sceneFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::Resources::AssetsRoot() / "Scenes", error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Pass the scene's roots for a component in a scene, or null for one in a template, whose path
// then has no "/objects" part.
std::string componentPath(const engine::Component& component, const SceneRoots* roots) {
    const engine::Object& owner = component.Owner();
    return JsonPathOf(owner, roots) + "/components/" +
           std::to_string(owner.ComponentIndex(component));
}

void checkMarkers(const std::string& group, const std::filesystem::path& file,
                  std::vector<std::string>& errors) {
    const engine::Object* root = engine::Resources::LoadTemplate(group);
    if (root == nullptr) {
        return;  // the template check reports a group that does not load
    }
    for (const MainScenePresetUnit* marker :
         root->GetComponentsInChildren<MainScenePresetUnit>(engine::Inactive::Include)) {
        // CoinBox (5) lies above Giant (4) in the enum and so needs its own exception; Castle (6)
        // is what this catches.
        if (marker->Type > UnitType::Giant && marker->Type != UnitType::CoinBox) {
            errors.push_back(
                engine::ContentError(file.string(), componentPath(*marker, nullptr) + "/Type",
                                     "a showcase marker of type " + UnitTypeName(marker->Type) +
                                         " shows nothing: only fighters and coin boxes have "
                                         "templates")
                    .what());
        }
    }
}

}  // namespace

std::vector<std::string> CheckShowcases() {
    std::vector<std::string> errors;
    std::set<std::string> groupsChecked;
    for (const std::filesystem::path& file : sceneFiles()) {
        std::optional<SceneRoots> roots = BuildSceneForCheck(file);
        if (!roots) {
            continue;  // the scene check reports a scene that does not load
        }
        for (const auto& root : *roots) {
            for (const MainSceneRandomUnits* showcase :
                 root->GetComponentsInChildren<MainSceneRandomUnits>(engine::Inactive::Include)) {
                for (size_t i = 0; i < showcase->UnitGroups.size(); ++i) {
                    const std::string& group = showcase->UnitGroups[i];
                    // The group name is used as the whole resource path, with no folder put in
                    // front.
                    std::optional<std::filesystem::path> groupFile =
                        engine::Resources::Resolve(group, {".json"});
                    if (!groupFile) {
                        errors.push_back(
                            engine::ContentError(file.string(),
                                                 componentPath(*showcase, &*roots) +
                                                     "/UnitGroups/" + std::to_string(i),
                                                 "no showcase group template \"" + group + "\"")
                                .what());
                    } else if (groupsChecked.insert(group).second) {
                        // insert reports true only the first time a name is added, so a group
                        // shared by two showcases does not have its markers reported twice.
                        checkMarkers(group, *groupFile, errors);
                    }
                }
            }
        }
    }
    return errors;
}

}  // namespace inkhold
