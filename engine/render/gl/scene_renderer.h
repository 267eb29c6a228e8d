// The 3D half of a frame: every enabled camera, by depth, draws the active renderers (primitive
// models posed from their animators, particles, trails) into its viewport of the screen or into
// its render target. Owned by the GlRenderer; main thread, with the GL context current; reads the
// frame's state after the late ticks (the models' animation time is the animators' game time).
#pragma once

#include <memory>

#include "engine/render/gl/render_stats.h"

namespace engine::gl {

class SceneRenderer {
public:
    // Null, with the reason logged, when a program or buffer cannot be made.
    static std::unique_ptr<SceneRenderer> Create();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws every enabled camera. Cameras without a target draw into the bound framebuffer,
    // `framebufferWidth` x `framebufferHeight` pixels. Adds what it drew to `stats`.
    void Draw(int framebufferWidth, int framebufferHeight, RenderStats& stats);

    // Makes the next of the draws that the frames will make (each program in each way it is
    // drawn), tiny and into the bound framebuffer, which the caller then clears: a software
    // renderer builds its code for each at the first such draw, a frame's time or more, which is
    // better spent before a scene shows. False, drawing nothing, once all are made.
    bool WarmUpNext();

private:
    struct State;
    explicit SceneRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine::gl
