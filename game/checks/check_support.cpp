/*
 * Gives the content checks their tables, scene objects and JSON paths, turning engine errors into
 * false or nullopt so that callers can skip what does not load.
 */
#include "game/checks/check_support.h"

#include "engine/core/error.h"
#include "engine/json/json.h"
#include "engine/scene/resources.h"
#include "engine/scene/template_loader.h"
#include "game/core/config.h"

namespace inkhold {

bool TablesLoadedForCheck() {
    Config& config = Config::Instance();
    // Record "1" in both tables is taken as the sign that loading has already happened, which
    // saves a second LoadAll.
    if (config.GetLevelData("1") != nullptr && config.GetUnitData("1") != nullptr) {
        return true;
    }
    try {
        config.LoadAll();
    } catch (const engine::EngineError&) {
        return false;
    }
    return true;
}

std::optional<SceneRoots> BuildSceneForCheck(const std::filesystem::path& file) {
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

// Climbs to the root and appends one step per level on the way back: the second child of the third
// scene root gives "/objects/2/children/1".
std::string JsonPathOf(const engine::Object& object, const SceneRoots* sceneRoots) {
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
        return "";
    }
    return JsonPathOf(*parent, sceneRoots) + "/children/" +
           std::to_string(object.GetTransform().SiblingIndex());
}

}  // namespace inkhold
