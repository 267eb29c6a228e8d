/*
 * Runs script text held in memory against the real content folder, wrapping bare steps into a
 * whole script first.
 */
#include "support/script_test.h"

#include "app/script/script_session.h"

namespace testing_support {

app::ScriptOutcome ScriptTest::RunSteps(const std::string& steps) {
    // Several steps need commas between them, since the text goes inside the list unchanged.
    return RunScriptText(R"({"steps": [)" + steps + "]}");
}

app::ScriptOutcome ScriptTest::RunScriptText(const std::string& text) {
    app::SessionOptions session;
    session.assetsRoot = INKHOLD_ASSETS_DIR;
    return app::RunScript(app::ParseScript(text, "test.json"), session);
}

}  // namespace testing_support
