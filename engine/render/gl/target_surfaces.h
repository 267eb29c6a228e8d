// The GL side of render targets: for each RenderTarget a camera draws into, a framebuffer with a
// colour texture of the target's size and format (and a depth buffer when it asks for one), made
// on first use and given back to the target (SetRendererTexture) so that the UI can show it.
// Freed once the target itself is gone. Owned by the scene renderer; main thread, GL context
// current.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/gl/gl_api.h"
#include "engine/render/render_target.h"

namespace engine::gl {

class TargetSurfaces {
public:
    TargetSurfaces() = default;
    ~TargetSurfaces();
    TargetSurfaces(const TargetSurfaces&) = delete;
    TargetSurfaces& operator=(const TargetSurfaces&) = delete;

    // The framebuffer to draw `target` into; 0 (logged once per target) when GL cannot make it
    // complete.
    GLuint FramebufferFor(const std::shared_ptr<RenderTarget>& target);
    // Frees the surfaces of targets nobody holds any more.
    void DropUnused();

private:
    struct Surface {
        std::weak_ptr<RenderTarget> target;
        const RenderTarget* key = nullptr;
        GLuint framebuffer = 0;
        GLuint texture = 0;
        GLuint depth = 0;
    };
    static Surface make(const std::shared_ptr<RenderTarget>& target);
    static void free(Surface& surface);

    std::vector<Surface> surfaces_;
};

}  // namespace engine::gl
