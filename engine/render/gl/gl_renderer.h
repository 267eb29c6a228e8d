// The renderer of a frame: the 3D scene of every camera, then the UI over it, into the current
// GL context's default framebuffer at the engine's screen size. Its first frames also make the
// draws of later frames ahead of need (SceneRenderer::WarmUpNext), a part of a frame's time each,
// so that a software renderer's code building is done while the game's first scene waits, not
// when a scene shows. Frame time is measured on the steady clock. Attached to the frame loop it
// draws at the Draw stage each frame; a run reset drops its cached sprites and glyphs. Owned
// by the app, which keeps the GL context current; main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/gl/render_stats.h"
#include "engine/render/rgba_image.h"
#include "engine/ui/draw_list.h"

namespace engine::gl {

class SceneRenderer;
class UiRenderer;

class GlRenderer {
public:
    // Null, with the reason logged, when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderer> Create();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Puts this renderer in the frame's Draw stage (after the trails are sampled and the audio is
    // mixed); Detach empties the stage. Only between frames. The renderer must outlive its
    // attachment.
    void Attach();
    void Detach();

    // Draws one frame now at Screen::Width() x Screen::Height().
    void RenderFrame();
    // Asked each frame, after the UI's draw list is collected, to add items drawn over all of it
    // (a developer's overlay), with the screen's width and height; empty: nothing added.
    using OverlayItems = std::function<void(std::vector<UiDrawItem>&, int width, int height)>;
    void SetOverlay(OverlayItems addItems) { overlay_ = std::move(addItems); }
    const RenderStats& LastFrameStats() const { return lastFrame_; }
    // Draw calls of the 3D and the UI passes of the last frame.
    int LastSceneDrawCalls() const { return lastSceneDrawCalls_; }

    // Waits until the GL has finished drawing what was asked of it (for timing frames).
    void Finish() const;

    // The default framebuffer as the last frame left it, top row first.
    RgbaImage ReadFramebuffer() const;

private:
    GlRenderer(std::unique_ptr<SceneRenderer> scene, std::unique_ptr<UiRenderer> ui);
    void warmUp();

    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    RenderStats lastFrame_;
    int lastSceneDrawCalls_ = 0;
    bool warmingUp_ = true;
    bool attached_ = false;
    OverlayItems overlay_;
};

}  // namespace engine::gl
