/*
 * Puts the engine in a known state before each test and resets it afterwards, steps its frames,
 * and gives tests that change content a private folder. That folder is made on the first request,
 * shared by later requests in the same test, and deleted by TearDown once the engine is reset.
 */
#include "support/engine_test.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/runtime/engine_install.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/resources.h"

namespace testing_support {

void EngineTest::SetUp() {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime::InstallEngineModules();
    engine::Runtime::ResetAll();
    engine::Resources::SetAssetsRoot(INKHOLD_ASSETS_DIR);
    engine::Runtime::LoadProjectSettings(INKHOLD_ASSETS_DIR);
}

void EngineTest::TearDown() {
    engine::Runtime::ResetAll();
    if (!scratch_.empty()) {
        std::error_code ignored;
        // With an error code passed in, a failed deletion does not throw out of TearDown.
        std::filesystem::remove_all(scratch_, ignored);
    }
}

void EngineTest::Step(int frames, double realDelta) {
    engine::FrameLoop::RunFrames(frames, realDelta);
}

void EngineTest::StepSeconds(double seconds, double realDelta) {
    // The half rounds to the nearest frame: a quotient of 59.9999 gives 60, where plain truncation
    // would give 59.
    int frames = static_cast<int>(seconds / realDelta + 0.5);
    Step(frames, realDelta);
}

std::filesystem::path EngineTest::UseScratchAssets() {
    if (scratch_.empty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise become nested
        // folders.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps two suites running at once (two builds, two checkouts) out of
        // each other's folders.
        scratch_ = std::filesystem::temp_directory_path() /
                   ("inkhold-test-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_ / "Resources");
        std::filesystem::create_directories(scratch_ / "Scenes");
        std::filesystem::copy_file(
            std::filesystem::path(INKHOLD_ASSETS_DIR) / "ProjectSettings.json",
            scratch_ / "ProjectSettings.json");
    }
    engine::Resources::SetAssetsRoot(scratch_);
    return scratch_;
}

std::filesystem::path EngineTest::UseScratchCopyOfAssets() {
    std::filesystem::path root = UseScratchAssets();
    // UseScratchAssets has already put ProjectSettings.json there, so without overwrite_existing
    // the copy would throw.
    std::filesystem::copy(INKHOLD_ASSETS_DIR, root,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    engine::Resources::ClearCache();
    return root;
}

void EngineTest::WriteAsset(const std::string& relative, const std::string& text) {
    // Going through UseScratchAssets means a test that never asked for a folder still writes to a
    // private one, not to the real content.
    std::filesystem::path file = UseScratchAssets() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the cache is cleared.
    std::ofstream(file) << text;
    engine::Resources::ClearCache();
}

}  // namespace testing_support
