// Fixture for tests that run scripts on the real game: a script's steps (or its whole text) run
// from fresh settings in memory on the shipped content.
#pragma once

#include <string>

#include "app/script/script_runner.h"
#include "support/game_test.h"

namespace testing_support {

class ScriptTest : public GameTest {
protected:
    // `steps`: the inside of a script's "steps" list.
    app::ScriptOutcome RunSteps(const std::string& steps);
    app::ScriptOutcome RunScriptText(const std::string& text);
};

}  // namespace testing_support
