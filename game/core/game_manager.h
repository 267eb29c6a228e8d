// Moves between the main scene and the battle levels: loads the tables, shows the main scene,
// starts, restarts and leaves levels, and carries out the upgrades. Made on first use, kept for
// the run. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/routine/routine.h"

namespace inkhold {

class GameManager {
public:
    static GameManager& Instance();
    static void ResetInstance();

    void Init();
    void ToMain();
    void LoadMain();
    void LoadLevel(const std::string& sceneName, const std::string& levelName);
    void Restart();
    void LoadTestMaxLevel();

    // The four upgrades between levels (game_manager_upgrades.cpp).
    void UpgradeUnit();
    void UpgradeUnitFree();
    void UpgradeInk();
    void UpgradeInkFree();

private:
    GameManager() = default;
    engine::Routine loadingScene(std::string sceneName, std::string levelName);
    void loadLevel(const std::string& levelName);
    // The four steps that follow placing a level in its scene.
    void placeLevel(const std::string& levelName);

    static std::unique_ptr<GameManager> mInstance;
};

}  // namespace inkhold
