// Fixture for game tests: a fresh run with the engine's modules and the game installed, the real
// content, a recording host and memory-backed stored settings.
#pragma once

#include "engine/host/recording_host.h"
#include "support/engine_test.h"

namespace testing_support {

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    // The run's recording host, to script answers and read the calls made.
    engine::RecordingHost& Host();
};

}  // namespace testing_support
