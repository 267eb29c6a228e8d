// Fixture for checks that draw real frames: one hidden window with an OpenGL ES 3.0 context for
// the whole test binary (under a virtual display), and per test a fresh game run with the GL
// renderer attached to its frame loop at 540 x 960.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/gl/gl_renderer.h"
#include "support/game_test.h"

namespace engine {
class Window;
}

namespace testing_support {

class GlGameTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::gl::GlRenderer& Renderer() { return *renderer_; }
    // The hidden window every check of the binary draws in (540 x 960 at the start of each).
    static engine::Window& SharedWindow();
    // The colour at screen pixel (x, y) (origin bottom-left) of the last frame drawn.
    engine::Color PixelAt(const engine::RgbaImage& frame, int x, int y) const;
    // Steps 1/60 s frames until `done` holds, for at most `seconds`; whether it came to hold.
    bool StepUntil(const std::function<bool()>& done, double seconds);
    static bool IsOpen(const char* screen);

private:
    std::unique_ptr<engine::gl::GlRenderer> renderer_;
};

}  // namespace testing_support
