/*
 * Runs its calls in order on the first frame, with LoadLevel last, after the manager and ink are
 * set up.
 */
#include "game/draw/test_scene.h"

#include "game/core/game_controller.h"
#include "game/core/game_manager.h"

namespace inkhold {

void TestScene::FirstFrame() {
    GameManager::Instance().Init();
    GameController::Instance().OnSetLevel(1);
    GameManager::Instance().LoadLevel(SceneName, LevelName);
}

}  // namespace inkhold
