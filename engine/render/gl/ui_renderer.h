// The 2D half of a frame: the UI's draw list (engine/ui/draw_list.h) over the 3D scene, back to
// front as listed: sprites from an atlas, filled images, text glyphs, textures of render targets,
// the grey shader for switched-off buttons. Owned by the GlRenderer; main thread, with the GL
// context current.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/gl/render_stats.h"
#include "engine/ui/draw_list.h"

namespace engine::gl {

class UiRenderer {
public:
    // Null, with the reason logged, when a program or buffer cannot be made.
    static std::unique_ptr<UiRenderer> Create();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws `items` into the bound framebuffer of `framebufferWidth` x `framebufferHeight`
    // pixels (the items' screen pixels, origin bottom-left). Adds what it drew to `stats`.
    void Draw(const std::vector<UiDrawItem>& items, int framebufferWidth, int framebufferHeight,
              RenderStats& stats);
    // Makes on the CPU, now, the sprite rasters that drawing `items` would make (a screen laid
    // out ahead, see engine/ui/screen_preparation.h), for the frame that draws them to take.
    void Prepare(const std::vector<UiDrawItem>& items);
    // Makes one draw as the UI's draws are, tiny, into the bound framebuffer, which the caller
    // then clears (see SceneRenderer::WarmUpNext). False, drawing nothing, once made.
    bool WarmUpNext();
    // Forgets the atlas (sprites and glyphs are drawn again on next use); for a run reset.
    void ClearCaches();

private:
    struct State;
    explicit UiRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine::gl
