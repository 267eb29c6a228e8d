// The game in a window: the frame loop fed by the monotonic clock and the window's pointer, drawn
// by the GL renderer, sound through the audio device, advertisements shown by the desktop host.
// With a screenshot file the window stays hidden and runs fixed 1/60 s frames, so that the same
// command gives the same picture. F1 opens the scene tree overlay over the game
// (engine/ui/tree_overlay.h): F2 freezes it, the wheel and the page keys scroll it, and
// presses on its panel stay off the game. Main thread; returns when the window closes or the
// frames run out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <utility>

namespace engine {
class EventLog;
}

namespace app {

struct DesktopRunOptions {
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<int> autoplay;    // the bot plays this many levels, shown in the window
    uint64_t seed = 1;
    float skill = 1.0f;                // the bot's
    std::filesystem::path screenshot;  // the last frame goes here as PNG
    std::filesystem::path dataDirectory;
    std::shared_ptr<engine::EventLog> eventLog;
    bool reportBoot = false;  // print when the first screen after the start one is shown
    // Window units; the window's own default (a phone held upright) when not given.
    std::optional<std::pair<int, int>> windowSize;
    // The scene tree overlay is open from the start on the object at this point (window units from
    // the top-left corner) instead of the pointer's.
    std::optional<std::pair<float, float>> treeOverlayAt;
};

enum class DesktopRunResult { Done, NoWindow, Failed };

struct DesktopRunOutcome {
    // NoWindow: no display or no OpenGL ES 3.0 context (logged); at most the first frame has run.
    DesktopRunResult result = DesktopRunResult::Done;
    // Errors logged by the frames that ran (content errors, for the exit code), leaving out those
    // of opening the window.
    int errorsLogged = 0;
};

DesktopRunOutcome RunDesktop(const DesktopRunOptions& options, std::ostream& out);

// True when a window system is there to open a window on.
bool DisplayAvailable();

}  // namespace app
