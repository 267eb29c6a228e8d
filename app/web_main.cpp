// inkhold_web: the game in a web page. Boots the engine on the content packed at /assets, keeps
// the stored settings in the browser's storage and the event log on the console, opens the window
// on the page's canvas (WebGL2 through emscripten's GLFW), plays sound through WebAudio, and runs
// one frame per browser animation frame on the real clock. The page (web/) sizes the canvas,
// hosts the advertisements and shows what is loading or what failed. A hidden page suspends the
// game (every clock held, the mix paused) until it is shown again. The debug log's info lines
// (one per blow) stay off the browser's console; warnings and errors reach it. The same main
// serves the player's page and the test page; only the test page's program has the browser tests'
// hooks behind app/web_hooks.h.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/web_hooks.h"
#include "app/web_page.h"
#include "engine/audio/audio.h"
#include "engine/audio/openal/openal_mixer.h"
#include "engine/core/log.h"
#include "engine/host/host_bridge.h"
#include "engine/host/services.h"
#include "engine/host/web_haptics.h"
#include "engine/host/web_host.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/web_prefs_store.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/runtime/boot.h"
#include "engine/runtime/frame_loop.h"
#include "engine/scene/scenes.h"
#include "engine/time/suspension.h"
#include "engine/window/web_touch.h"
#include "engine/window/window.h"
#include "game/game_install.h"

namespace {

constexpr const char* kCanvasId = "canvas";
// A frame that took longer (the tab was in the background) counts as this long.
constexpr double kLongestFrame = 0.25;
constexpr const char* kHiddenReason = "hidden";

// The EM_JS bodies are JavaScript, kept out of clang-format (it would split "!==").

// clang-format off
EM_JS(void, tellPageFirstFrame, (), {
    if (Module.inkholdFirstFrame) {
        Module.inkholdFirstFrame();
    }
});
// clang-format on

// clang-format off
EM_JS(void, tellPageFirstScreenShown, (), {
    if (Module.inkholdFirstScreenShown) {
        Module.inkholdFirstScreenShown();
    }
});
// clang-format on

// clang-format off
EM_JS(void, tellPageFailure, (const char* what), {
    if (Module.inkholdFailed) {
        Module.inkholdFailed(UTF8ToString(what));
    }
});
// clang-format on

struct WebSession {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    double previous = 0;
    bool drewFirstFrame = false;
    // The scene of the first frame (the start one, which only loads the main screen's), and
    // whether a frame of another one has been drawn: the page's loading notice stays till then.
    std::string startScene;
    bool showedFirstScreen = false;
};

WebSession* gSession = nullptr;  // lives as long as the page

void runFrame() {
    WebSession& session = *gSession;
    session.window->PollEvents();
    double now = session.window->Now();
    double delta = std::clamp(now - session.previous, 0.0, kLongestFrame);
    session.previous = now;
    app::WebHooks::BeforeFrame();
    const std::string scene = engine::Scenes::ActiveName();  // the one this frame shows
    if (!session.drewFirstFrame) {
        session.startScene = scene;
    }
    const double started = emscripten_get_now();
    engine::FrameLoop::RunFrame(delta);
    session.window->SwapBuffers();
    app::WebHooks::AfterFrame(emscripten_get_now() - started);
    app::WebPage::TellOfBattle();
    if (!session.drewFirstFrame) {
        session.drewFirstFrame = true;
        tellPageFirstFrame();
    }
    if (!session.showedFirstScreen && scene != session.startScene) {
        session.showedFirstScreen = true;
        tellPageFirstScreenShown();
    }
}

// The browser stops animation frames in a hidden page (another tab, the phone's home screen); the
// game is held as well, so that it goes on exactly where it stopped when the page is shown.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        engine::Suspension::Hold(kHiddenReason);
    } else {
        engine::Suspension::Release(kHiddenReason);
    }
    app::WebPage::TellOfBattle();
    return EM_FALSE;
}

int fail(const std::string& what) {
    engine::Log::Error(engine::Str("inkhold: ", what));
    tellPageFailure(what.c_str());
    return 1;
}

}  // namespace

int main() {
    engine::Log::SetConsoleMinimum(engine::LogLevel::Warning);
#ifdef NDEBUG
    // Every GL error query waits on the GPU; a player's frames go without them.
    engine::gl::SetFrameErrorChecks(false);
#endif
    app::WebHooks::Begin();
    inkhold::InstallGame();
    engine::Runtime::BootOptions boot;
    boot.assetsRoot = "/assets";
    boot.makePrefsStore = [] {
        auto store = std::make_unique<engine::WebPrefsStore>();
        // What the player does in another tab of the game is held here at once, so a save here
        // never carries an older value of it.
        store->OnChangedElsewhere(engine::Prefs::TakeStoredChanges);
        return store;
    };
    boot.eventLogFile = "/dev/stdout";  // emscripten prints it line by line with console.log
    boot.debugLogToEventLog = false;    // the info lines would reach the console that way too
    engine::Runtime::BootReport report = engine::Runtime::Boot(boot);
    if (!report.ok) {
        return fail(report.error);
    }
    app::WebHooks::AfterBoot();

    // The page has sized the canvas's backing store for the screen; the window keeps that size.
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    engine::WindowOptions windowOptions;
    windowOptions.title = "Inkhold";
    if (width > 0 && height > 0) {
        windowOptions.width = width;
        windowOptions.height = height;
    }
    gSession = new WebSession();
    gSession->window = engine::Window::Open(windowOptions);
    if (gSession->window == nullptr) {
        return fail("no WebGL2 context could be made");
    }
    gSession->renderer = engine::gl::GlRenderer::Create();
    if (gSession->renderer == nullptr) {
        return fail("WebGL2 lacks what the renderer needs");
    }
    gSession->renderer->Attach();
    engine::Audio::UseMixer(engine::OpenAudioDevice());
    engine::Host::UseBridge(std::make_unique<engine::WebHost>(report.eventLog));
    engine::Services::UseHaptics(std::make_unique<engine::WebHaptics>(report.eventLog));
    engine::WebTouch::Install(kCanvasId);
    emscripten_set_visibilitychange_callback(nullptr, false, onVisibilityChange);
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) {
        onVisibilityChange(EMSCRIPTEN_EVENT_VISIBILITYCHANGE, &visibility, nullptr);
    }
    gSession->previous = gSession->window->Now();
    // Paced by the browser's animation frames; main returns and the page keeps running.
    emscripten_set_main_loop(runFrame, 0, false);
    return 0;
}
