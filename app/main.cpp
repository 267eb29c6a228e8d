// inkhold: boots the engine on the game's content and runs frames: in a window when there is a
// display, else (or with --headless) as fast as it can on a fixed 1/60 s frame, reporting what it
// did.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/boot_timer.h"
#include "app/bot/autoplay.h"
#include "app/desktop_run.h"
#include "app/options.h"
#include "app/run_report.h"
#include "app/script/autoplay_recorder.h"
#include "app/script/script_runner.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/data_directory.h"
#include "engine/runtime/boot.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/validate.h"
#include "game/dev/dev_install.h"
#include "game/game_install.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailure = 1;
constexpr int kExitContentOrUsage = 2;
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr int64_t kDefaultHeadlessFrames = 120;

std::filesystem::path defaultAssetsRoot(const char* argv0) {
    // Next to the binary's source tree when run from a build folder, else ./assets.
    std::error_code error;
    std::filesystem::path exe = std::filesystem::canonical(argv0, error);
    for (std::filesystem::path dir = exe.parent_path(); !error && !dir.empty();
         dir = dir.parent_path()) {
        std::error_code missing;  // most folders on the way up have no assets: not an error
        if (std::filesystem::is_regular_file(dir / "assets" / "ProjectSettings.json", missing)) {
            return dir / "assets";
        }
        if (dir == dir.parent_path()) {
            break;
        }
    }
    return "assets";
}

// --script and --record: the run boots itself, from settings in memory unless a data folder is
// given, so that it replays the same anywhere. A script's header may name its content and data
// folders; --assets and --data-dir win over it.
int runScripted(const app::Options& options, const std::filesystem::path& assetsRoot) {
    app::SessionOptions session;
    session.assetsRoot = assetsRoot;
    session.dataDirectory = options.dataDirectory;
    session.firstScene = options.scene;
    session.referenceSearch = options.referenceSearch;
    if (!options.script.empty()) {
        session.seed = options.seed;
        session.assetsRoot = options.assetsRoot;
        return app::RunScriptFile({options.script, options.dump, session, assetsRoot}, std::cout);
    }
    return app::RecordAutoplay(
        {*options.autoplay, options.seed.value_or(1), options.record, options.dump, session},
        std::cout);
}

// --validate: every table, template and scene, every error with its file and place.
int runValidate(const engine::Runtime::BootReport& report, const std::filesystem::path& assets) {
    engine::Runtime::ValidationReport validation = engine::Runtime::ValidateContent(assets);
    if (!report.ok) {
        validation.errors.insert(validation.errors.begin(), report.error);
    }
    for (const std::string& error : validation.errors) {
        std::cout << "error: " << error << "\n";
    }
    std::cout << "inkhold: checked " << validation.scenes << " scenes and " << validation.templates
              << " templates: " << validation.errors.size() << " errors\n";
    return validation.errors.empty() ? kExitDone : kExitContentOrUsage;
}

// A window run: its exit code, or none when no window could be opened and the run goes on
// headless (with the errors its frames logged in `errorsLogged`).
std::optional<int> runWindow(const app::Options& options, const engine::Runtime::BootOptions& boot,
                             const engine::Runtime::BootReport& report, int& errorsLogged) {
    app::DesktopRunOptions desktop;
    desktop.frames = options.frames;
    desktop.autoplay = options.autoplay;
    desktop.seed = options.seed.value_or(1);
    desktop.skill = options.skill;
    desktop.screenshot = options.screenshot;
    desktop.dataDirectory = boot.dataDirectory;
    desktop.eventLog = report.eventLog;
    desktop.reportBoot = options.reportBoot;
    desktop.windowSize = options.windowSize;
    desktop.treeOverlayAt = options.treeOverlayAt;
    app::DesktopRunOutcome outcome = app::RunDesktop(desktop, std::cout);
    errorsLogged = outcome.errorsLogged;
    if (outcome.result == app::DesktopRunResult::Failed ||
        (outcome.result == app::DesktopRunResult::NoWindow && !options.screenshot.empty())) {
        return kExitFailure;
    }
    if (outcome.result == app::DesktopRunResult::Done) {
        if (errorsLogged > 0) {
            std::cout << "inkhold: errors logged: " << errorsLogged << "\n";
            return kExitContentOrUsage;
        }
        return kExitDone;
    }
    std::cout << "inkhold: no window could be opened; running headless\n";
    return std::nullopt;
}

// Headless: the bot's levels, or a number of frames of 1/60 s. Errors logged in a headless run
// come from content (tables, templates, scenes).
int runHeadless(const app::Options& options, int errorsBefore) {
    app::RunReport run(std::cout);
    run.AfterFrame();
    if (options.autoplay) {
        inkhold::AutoplayReport played = inkhold::RunAutoplay(
            *options.autoplay, options.seed.value_or(1), std::cout, {}, options.skill);
        // A content error decides the exit code even when the bot stalled: it is the likely
        // cause, and the one to mend first.
        if (errorsBefore + run.Finish() > 0) {
            return kExitContentOrUsage;
        }
        return played.stalled ? kExitFailure : kExitDone;
    }
    int64_t frames = options.frames.value_or(kDefaultHeadlessFrames);
    app::BootTimer bootTimer(std::cout, options.reportBoot);
    for (int64_t i = 0; i < frames; ++i) {
        bootTimer.FrameStarting();
        engine::FrameLoop::RunFrame(kHeadlessFrame);
        bootTimer.FrameShown();
        run.AfterFrame();
    }
    return errorsBefore + run.Finish() > 0 ? kExitContentOrUsage : kExitDone;
}

// Boots on the content and plays: validation, a window, or headless.
int runGame(const app::Options& options, const std::filesystem::path& assetsRoot) {
    engine::Runtime::BootOptions boot;
    boot.assetsRoot = assetsRoot;
    boot.dataDirectory =
        options.dataDirectory.empty() ? engine::DefaultDataDirectory() : options.dataDirectory;
    boot.firstScene = options.scene;
    boot.useMemoryPrefs = options.validate;
    inkhold::ApplyGameSwitches({.referenceSearch = options.referenceSearch});
    engine::Runtime::BootReport report = engine::Runtime::Boot(boot);
    if (options.seed) {
        engine::Random::Seed(*options.seed);
    }
    if (options.validate) {
        return runValidate(report, boot.assetsRoot);
    }
    if (!report.ok) {
        std::cerr << "inkhold: " << report.error << "\n";
        return kExitContentOrUsage;
    }
    std::cout << "inkhold: content " << boot.assetsRoot.string() << "\n"
              << "inkhold: stored settings " << report.prefsFile.string() << "\n"
              << "inkhold: event log " << report.eventLogFile.string() << "\n";
    int windowErrors = 0;
    if (!options.headless && (app::DisplayAvailable() || !options.screenshot.empty())) {
        if (std::optional<int> exit = runWindow(options, boot, report, windowErrors)) {
            return *exit;
        }
    }
    return runHeadless(options, windowErrors);
}

}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "inkhold: " << parsed.error << "\n" << app::UsageText();
        return kExitContentOrUsage;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::UsageText();
        return kExitDone;
    }
    // A battle writes a line per blow; the console keeps to warnings and errors unless asked.
    engine::Log::SetConsoleMinimum(options.verbose ? engine::LogLevel::Info
                                                   : engine::LogLevel::Warning);
    try {
        inkhold::InstallGame();
        inkhold::InstallDev();
        const std::filesystem::path assetsRoot =
            options.assetsRoot.empty() ? defaultAssetsRoot(argv[0]) : options.assetsRoot;
        if (!options.script.empty() || !options.record.empty()) {
            return runScripted(options, assetsRoot);
        }
        return runGame(options, assetsRoot);
    } catch (const std::exception& e) {
        std::cerr << "inkhold: " << e.what() << "\n";
        return kExitFailure;
    }
}
