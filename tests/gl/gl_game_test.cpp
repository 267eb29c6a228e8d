/*
 * Gives each GL test its own renderer on one shared hidden window. SetUp attaches the renderer
 * after the base game has started, and TearDown drops it before that game ends.
 */
#include "gl/gl_game_test.h"

#include <gtest/gtest.h>

#include "engine/input/pointer.h"
#include "engine/window/window.h"
#include "game/ui/ui_manager.h"

namespace testing_support {

namespace {

// Opened on first use and kept until the binary ends: a GL context costs more than a test.
engine::Window* sharedWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowOptions options;
        options.title = "Inkhold checks";
        options.visible = false;
        options.vsync = false;
        return engine::Window::Open(options);
    }();
    return window.get();
}

}  // namespace

engine::Window& GlGameTest::SharedWindow() {
    return *sharedWindow();
}

void GlGameTest::SetUp() {
    // A failed ASSERT returns from this function only, so a derived SetUp must check
    // HasFatalFailure before going on.
    ASSERT_NE(sharedWindow(), nullptr) << "these checks need a display (run them under Xvfb)";
    GameTest::SetUp();
    // An earlier test may have left the shared window at another size.
    ASSERT_TRUE(sharedWindow()->Resize(540, 960));
    engine::Screen::SetSize(540, 960);
    renderer_ = engine::gl::GlRenderer::Create();
    ASSERT_NE(renderer_, nullptr);
    renderer_->Attach();
}

void GlGameTest::TearDown() {
    renderer_.reset();
    GameTest::TearDown();
}

engine::Color GlGameTest::PixelAt(const engine::RgbaImage& frame, int x, int y) const {
    // Rows are stored top first but y counts upwards: in a 960-row frame, y = 0 reads row 959.
    int row = frame.height - 1 - y;
    const uint8_t* p = frame.pixels.data() + (static_cast<size_t>(row) * frame.width + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool GlGameTest::StepUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
        if (done()) {
            return true;
        }
        Step();
    }
    // The loop tests before each step, so the last step's outcome is still unread here.
    return done();
}

bool GlGameTest::IsOpen(const char* screen) {
    return inkhold::UIManager::Exists() && inkhold::UIManager::Instance().IsUIOpened(screen);
}

}  // namespace testing_support
