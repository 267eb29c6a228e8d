/*
 * Runs the moves between the main scene and the battle levels. LoadLevel reports the start, then
 * either places the level at once or has a stepped routine load the scene first; both ways end in
 * placeLevel. That swaps the objects under LogicRoot through loadLevel, then sets the level state
 * and empties the pools. Restart goes to loadLevel directly, after refilling the ink.
 */
#include "game/core/game_manager.h"

#include <vector>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/host/services.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "game/core/config.h"
#include "game/core/coroutine_tool.h"
#include "game/core/effect_pool.h"
#include "game/core/flow_hooks.h"
#include "game/core/game_controller.h"
#include "game/core/log_event.h"
#include "game/core/player_data.h"

namespace inkhold {

std::unique_ptr<GameManager> GameManager::mInstance;

GameManager& GameManager::Instance() {
    if (!mInstance) {
        mInstance.reset(new GameManager());
    }
    return *mInstance;
}

void GameManager::ResetInstance() {
    mInstance.reset();
}

void GameManager::Init() {
    Config::Instance().LoadAll();
    // Stored progress the tables cannot serve would stop the start or the first level.
    PlayerData::Instance().FitToTables();
}

void GameManager::ToMain() {
    FlowHooks::Get().clearUnits();
    GameController::Instance().IsTestMaxLevel = false;
    LoadMain();
}

void GameManager::LoadMain() {
    engine::Scenes::Load("Main");
    FlowHooks::Get().openScreen("MainUI");
}

void GameManager::LoadLevel(const std::string& sceneName, const std::string& levelName) {
    std::string level = std::to_string(PlayerData::Instance().CurLevel());
    engine::Services::AppEvents().LogAppEvent("level_start", std::nullopt,
                                              {{"level_start", level}});
    LogEvent::Instance().Log("level_start", "level_start", level);
    engine::Services::Analytics().ProgressionEvent(engine::ProgressionStatus::Start, level);

    // With the scene already active, the level is swapped in place before LoadLevel returns.
    if (engine::Scenes::ActiveName() == sceneName) {
        placeLevel(levelName);
        return;
    }
    // The routine runs on the scheduler's persistent object, so it outlives the scene change it
    // waits for.
    CoroutineTool::Instance().StartSteppedRoutine(loadingScene(sceneName, levelName));
}

// Both names are taken by value so that the coroutine owns them: the caller's strings may be gone
// by the time the load finishes and levelName is read.
engine::Routine GameManager::loadingScene(std::string sceneName, std::string levelName) {
    engine::AsyncOperationPtr load = engine::Scenes::LoadAsync(sceneName);
    co_await load;
    if (load->isDone) {
        GameManager::Instance().placeLevel(levelName);
    }
}

void GameManager::placeLevel(const std::string& levelName) {
    // Must come first: the CountingDown write below calls the level placed listener, which needs
    // the new level's objects in the scene. If this throws, the state and the pools stay
    // untouched.
    loadLevel(levelName);
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);
    EffectPool::Instance().RecreateEffectPool();
    FlowHooks::Get().clearArrowPool();
}

void GameManager::loadLevel(const std::string& levelName) {
    engine::Object* logicRoot = engine::World::Get().Find("LogicRoot");
    if (logicRoot == nullptr) {
        throw engine::EngineError("scene \"" + engine::Scenes::ActiveName() +
                                  "\" has no active \"LogicRoot\" for level " + levelName);
    }
    // A local copy, walked from last to first, so that destroying a child cannot disturb the loop.
    const std::vector<engine::Object*> children = logicRoot->GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->Destroy();
    }
    const engine::Object* level = engine::Resources::LoadTemplate("Levels/" + levelName);
    if (level == nullptr) {
        throw engine::ContentError("Levels/" + levelName, "", "level template not found");
    }
    engine::Instantiate(*level, logicRoot, engine::Placement::KeepLocal);
}

void GameManager::Restart() {
    FlowHooks::Get().clearUnits();
    const JsonRecord& record =
        Config::Instance().RequirePlayableLevelData(PlayerData::Instance().CurLevel());
    std::string levelName = record.Text("Prefab");
    // Set before GameUI opens, so that the screen can read the refilled InkRest.
    GameController::Instance().OnSetLevel(PlayerData::Instance().InkLevel());
    loadLevel(levelName);
    FlowHooks::Get().openScreen("GameUI");
}

void GameManager::LoadTestMaxLevel() {
    LoadLevel("Scene1", "MaxTestLevel");
}

}  // namespace inkhold
