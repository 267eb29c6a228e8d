// TestScene: starts a chosen level directly, without the main screen, for trying levels out in a
// test scene. On its first frame tick it loads the tables, fills the ink of ink level 1 and
// loads the level (GameManager::LoadLevel) in the scene named here.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace inkhold {

class TestScene : public engine::Behaviour {
    ENGINE_COMPONENT(TestScene)
    std::string SceneName;  // the scene to play in
    std::string LevelName;  // the level template under "Levels/"

    void FirstFrame() override;
};

}  // namespace inkhold
