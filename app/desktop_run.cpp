#include "app/desktop_run.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "app/boot_timer.h"
#include "app/bot/autoplay.h"
#include "engine/audio/audio.h"
#include "engine/audio/openal/openal_mixer.h"
#include "engine/core/log.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host_bridge.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/runtime/frame_loop.h"
#include "engine/time/clock.h"
#include "engine/ui/tree_overlay.h"
#include "engine/window/window.h"
#include "game/ui/pause_ui.h"

namespace app {

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
// Without a target frame rate the window runs at a phone's 60 frames a second, so that a window
// system without vsync (a virtual display, say) does not spin a core for nothing.
constexpr int kDefaultFrameRate = 60;
// A frame that took longer (the window was dragged, the machine slept) counts as this long.
constexpr double kLongestFrame = 0.25;
// How far the scene tree overlay's list moves for a page key and for a notch of the wheel.
constexpr int kTreeOverlayPageRows = 12;
constexpr float kTreeOverlayRowsPerNotch = 3;

// Waits out the rest of the frame that began at `frameStart` on the window's clock.
void paceFrame(const engine::Window& window, double frameStart) {
    int rate =
        engine::Time::TargetFrameRate() > 0 ? engine::Time::TargetFrameRate() : kDefaultFrameRate;
    double left = frameStart + 1.0 / rate - window.Now();
    if (left > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
}

class DesktopSession {
public:
    DesktopSession(const DesktopRunOptions& options, std::ostream& out)
        : options_(options), out_(out), bootTimer_(out, options.reportBoot) {}

    DesktopRunResult Run() {
        const bool watching = options_.screenshot.empty();
        if (!options_.autoplay) {
            // The bot answers advertisements itself; a player gets the simulated ones.
            engine::Host::UseBridge(std::make_unique<engine::DesktopHost>(
                engine::LoadDesktopHostSettings(options_.dataDirectory / "desktop-host.json"),
                options_.eventLog));
        }
        // A player's run plays its first frame before the window opens: the entry scene starts
        // its wait for the main screen, and opening the window and making the renderer (a tenth
        // of a second on a software renderer) happen within that wait instead of before it.
        const bool startsEarly = watching && !options_.autoplay;
        if (startsEarly) {
            engine::Audio::UseMixer(engine::OpenAudioDevice());
            bootTimer_.FrameStarting();
            engine::FrameLoop::RunFrame(kFixedFrame);
            bootTimer_.FrameShown();
            ++frames_;
            earlyFrameEnd_ = std::chrono::steady_clock::now();
        }
        engine::WindowOptions windowOptions;
        windowOptions.title = "Inkhold";
        windowOptions.visible = watching;
        if (options_.windowSize) {
            windowOptions.width = options_.windowSize->first;
            windowOptions.height = options_.windowSize->second;
        }
        const int errorsBeforeWindow = errors_.Total(engine::LogLevel::Error);
        window_ = engine::Window::Open(windowOptions);
        windowErrors_ = errors_.Total(engine::LogLevel::Error) - errorsBeforeWindow;
        if (window_ == nullptr) {
            if (startsEarly) {
                // The headless run that follows keeps the boot's host and plays no sound.
                engine::Audio::UseMixer(nullptr);
                engine::Host::UseRecordingHost(options_.eventLog);
            }
            return DesktopRunResult::NoWindow;
        }
        // Escape holds a battle on the pause screen; anywhere else (the pause screen included)
        // it quits, as the close button does: progress is already stored.
        window_->SetEscapeHandler([] { return inkhold::PauseUI::PauseBattle(); });
        const int errorsBeforeRenderer = errors_.Total(engine::LogLevel::Error);
        renderer_ = engine::gl::GlRenderer::Create();
        windowErrors_ += errors_.Total(engine::LogLevel::Error) - errorsBeforeRenderer;
        if (renderer_ == nullptr) {
            return DesktopRunResult::Failed;
        }
        renderer_->Attach();
        installTreeOverlay();
        if (watching && !startsEarly) {
            engine::Audio::UseMixer(engine::OpenAudioDevice());
        }
        bool ok = options_.autoplay ? playWithBot(watching) : play(watching);
        renderer_->Detach();
        if (ok && !options_.screenshot.empty()) {
            ok = saveScreenshot();
        }
        return ok ? DesktopRunResult::Done : DesktopRunResult::Failed;
    }

    int ErrorsLogged() const { return errors_.Total(engine::LogLevel::Error) - windowErrors_; }

private:
    void installTreeOverlay() {
        window_->SetKeyHandler([this](engine::WindowKey key) {
            switch (key) {
                case engine::WindowKey::F1:
                    treeOverlay_.Toggle();
                    break;
                case engine::WindowKey::F2:
                    treeOverlay_.ToggleFreeze();
                    break;
                case engine::WindowKey::PageUp:
                    treeOverlay_.Scroll(-kTreeOverlayPageRows);
                    break;
                case engine::WindowKey::PageDown:
                    treeOverlay_.Scroll(kTreeOverlayPageRows);
                    break;
            }
        });
        // A touchpad sends parts of a notch: they add up to whole rows.
        window_->SetScrollHandler([this](float notches) {
            wheelRows_ -= notches * kTreeOverlayRowsPerNotch;
            const int rows = static_cast<int>(wheelRows_);
            wheelRows_ -= static_cast<float>(rows);
            treeOverlay_.Scroll(rows);
        });
        window_->SetPressFilter([this](engine::Vec2 at) { return treeOverlay_.Covers(at); });
        renderer_->SetOverlay(
            [this](std::vector<engine::UiDrawItem>& items, int width, int height) {
                treeOverlay_.AddDrawItems(items, width, height);
            });
        if (options_.treeOverlayAt) {
            treeOverlay_.FollowPoint(engine::WindowToScreenPixels(
                {options_.treeOverlayAt->first, options_.treeOverlayAt->second},
                window_->Metrics()));
            treeOverlay_.Toggle();
        }
    }

    // After a frame ran (and was drawn): keep the picture if it may be the last, show it, read
    // the window. False once the run should end.
    bool afterFrame(bool watching) {
        ++frames_;
        if (!options_.screenshot.empty()) {
            lastFrame_ = renderer_->ReadFramebuffer();
        }
        window_->SwapBuffers();
        bootTimer_.FrameShown();
        window_->PollEvents();
        if (watching) {
            paceFrame(*window_, frameStart_);
        }
        frameStart_ = window_->Now();
        bool framesLeft = !options_.frames || frames_ < *options_.frames;
        return framesLeft && !window_->CloseRequested();
    }

    bool play(bool watching) {
        frameStart_ = window_->Now();
        double previous = frameStart_;
        if (earlyFrameEnd_) {
            // The next frame is as long as the window took to open.
            previous -=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - *earlyFrameEnd_)
                    .count();
        }
        do {
            window_->PollEvents();
            double now = window_->Now();
            double delta = watching ? std::min(now - previous, kLongestFrame) : kFixedFrame;
            previous = now;
            bootTimer_.FrameStarting();
            engine::FrameLoop::RunFrame(delta);
        } while (afterFrame(watching));
        return true;
    }

    bool playWithBot(bool watching) {
        frameStart_ = window_->Now();
        inkhold::AutoplayReport report = inkhold::RunAutoplay(
            *options_.autoplay, options_.seed, out_, [&] { return afterFrame(watching); },
            options_.skill);
        return !report.stalled;
    }

    bool saveScreenshot() {
        std::string error;
        if (!engine::WritePng(lastFrame_, options_.screenshot, error)) {
            engine::Log::Error(engine::Str("screenshot: ", error));
            return false;
        }
        out_ << "inkhold: screenshot " << options_.screenshot.string() << " after " << frames_
             << " frames, " << renderer_->LastFrameStats().drawCalls << " draw calls\n";
        return true;
    }

    const DesktopRunOptions& options_;
    std::ostream& out_;
    // Counts only, from before the first frame; what opening the window logs is no content error.
    engine::LogCapture errors_{0};
    int windowErrors_ = 0;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::gl::GlRenderer> renderer_;
    engine::TreeOverlay treeOverlay_;
    float wheelRows_ = 0;  // the part of a row the wheel has moved the scene tree overlay
    engine::RgbaImage lastFrame_;
    int64_t frames_ = 0;
    app::BootTimer bootTimer_;
    // When the frame played before the window opened ended.
    std::optional<std::chrono::steady_clock::time_point> earlyFrameEnd_;
    double frameStart_ = 0;
};

}  // namespace

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

DesktopRunOutcome RunDesktop(const DesktopRunOptions& options, std::ostream& out) {
    DesktopSession session(options, out);
    DesktopRunOutcome outcome;
    outcome.result = session.Run();
    outcome.errorsLogged = session.ErrorsLogged();
    return outcome;
}

}  // namespace app
