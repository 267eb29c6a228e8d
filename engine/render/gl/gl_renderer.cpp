#include "engine/render/gl/gl_renderer.h"

#include <chrono>
#include <cstring>

#include "engine/core/log.h"
#include "engine/input/pointer.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/scene_renderer.h"
#include "engine/render/gl/ui_renderer.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/screen_preparation.h"

namespace engine::gl {

namespace {

// The first frames make the draws of later frames ahead of need until this much of the frame
// went to them, at least one a frame; the clear then hides what they drew.
constexpr std::chrono::milliseconds kWarmUpPerFrame{12};
// The one renderer whose caches the run reset clears (there is one GL context per run).
GlRenderer* gResetTarget = nullptr;

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create() {
    CheckErrors("before the renderer started");
    std::unique_ptr<SceneRenderer> scene = SceneRenderer::Create();
    std::unique_ptr<UiRenderer> ui = UiRenderer::Create();
    if (scene == nullptr || ui == nullptr) {
        Log::Error("render: the GL renderer could not start");
        return nullptr;
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(scene), std::move(ui)));
}

GlRenderer::GlRenderer(std::unique_ptr<SceneRenderer> scene, std::unique_ptr<UiRenderer> ui)
    : scene_(std::move(scene)), ui_(std::move(ui)) {
    gResetTarget = this;
    Runtime::OnReset("render.gl", [] {
        if (gResetTarget != nullptr) {
            gResetTarget->ui_->ClearCaches();
        }
    });
}

GlRenderer::~GlRenderer() {
    Detach();
    if (gResetTarget == this) {
        gResetTarget = nullptr;
    }
}

void GlRenderer::Attach() {
    if (attached_) {
        return;
    }
    attached_ = true;
    FrameLoop::SetSystem(FrameStage::Draw, [this] { RenderFrame(); });
}

void GlRenderer::Detach() {
    if (attached_) {
        FrameLoop::ClearSystem(FrameStage::Draw);
        attached_ = false;
    }
}

void GlRenderer::RenderFrame() {
    int width = Screen::Width();
    int height = Screen::Height();
    RenderStats stats;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (warmingUp_) {
        warmUp();
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->Draw(width, height, stats);
    lastSceneDrawCalls_ = stats.drawCalls;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    ui_->Prepare(Ui::TakeItemsToPrepare());
    std::vector<UiDrawItem> items = Ui::CollectDrawList();
    if (overlay_) {
        overlay_(items, width, height);
    }
    ui_->Draw(items, width, height, stats);
    stats.glErrors += CheckFrameErrors("the frame");
    lastFrame_ = stats;
}

void GlRenderer::warmUp() {
    // What the first screens need first: the UI, then the scene's programs.
    const auto start = std::chrono::steady_clock::now();
    do {
        warmingUp_ = ui_->WarmUpNext() || scene_->WarmUpNext();
    } while (warmingUp_ && std::chrono::steady_clock::now() - start < kWarmUpPerFrame);
}

void GlRenderer::Finish() const {
    glFinish();
}

RgbaImage GlRenderer::ReadFramebuffer() const {
    RgbaImage image;
    image.width = Screen::Width();
    image.height = Screen::Height();
    size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(image.height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    CheckErrors("reading the frame back");
    image.pixels.resize(bottomUp.size());
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(image.pixels.data() + static_cast<size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<size_t>(image.height - 1 - row) * rowBytes,
                    rowBytes);
    }
    // The window's alpha is whatever blending left; a screenshot is opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 255;
    }
    return image;
}

}  // namespace engine::gl
