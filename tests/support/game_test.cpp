/*
 * Installs the game and its development part before the base fixture resets the engine.
 */
#include "support/game_test.h"

#include "engine/host/host_bridge.h"
#include "game/dev/dev_install.h"
#include "game/game_install.h"

namespace testing_support {

void GameTest::SetUp() {
    inkhold::InstallGame();
    inkhold::InstallDev();
    EngineTest::SetUp();
}

engine::RecordingHost& GameTest::Host() {
    // The reference cast throws std::bad_cast if another bridge is installed.
    return dynamic_cast<engine::RecordingHost&>(engine::Host::Bridge());
}

}  // namespace testing_support
