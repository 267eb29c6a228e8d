/*
 * Keeps a list of framebuffers, one for each render target drawn into, and finds them by a linear
 * search. A miss builds the surface and hands its texture to the target; the list holds targets
 * only weakly, so it does not keep them alive. DropUnused has to be called for the GL objects of
 * dead targets to go before the list itself does. Building a surface changes the texture and
 * framebuffer bindings, so bind the returned framebuffer whether or not it was new.
 */
#include "engine/render/gl/target_surfaces.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

struct PixelFormat {
    GLint internal;
    GLenum format;
};

// The internal format and the upload format must be a pair that GL ES accepts together, so change
// them together.
PixelFormat pixelFormat(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGB8:
            return {GL_RGB8, GL_RGB};
        case TextureFormat::R8:
            return {GL_R8, GL_RED};
        case TextureFormat::RGBA8:
            break;
    }
    return {GL_RGBA8, GL_RGBA};
}

}  // namespace

TargetSurfaces::~TargetSurfaces() {
    for (Surface& surface : surfaces_) {
        free(surface);
    }
}

GLuint TargetSurfaces::FramebufferFor(const std::shared_ptr<RenderTarget>& target) {
    for (const Surface& surface : surfaces_) {
        // The key alone could name a new target made where a freed one was; the weak pointer
        // tells them apart.
        if (surface.key == target.get() && surface.target.lock() == target) {
            // May be 0 for a target that failed before; returning it here avoids a new attempt and
            // a new log line each frame.
            return surface.framebuffer;
        }
    }
    Surface& surface = surfaces_.emplace_back(make(target));
    return surface.framebuffer;
}

void TargetSurfaces::DropUnused() {
    // The predicate also frees the GL objects, which works because remove_if calls it exactly once
    // per element. Surface has no destructor of its own, so erasing alone would leak them.
    auto unused = [](Surface& surface) {
        if (!surface.target.expired()) {
            return false;
        }
        free(surface);
        return true;
    };
    surfaces_.erase(std::remove_if(surfaces_.begin(), surfaces_.end(), unused), surfaces_.end());
}

TargetSurfaces::Surface TargetSurfaces::make(const std::shared_ptr<RenderTarget>& target) {
    const RenderTargetDesc& desc = target->Desc();
    Surface surface;
    surface.target = target;
    surface.key = target.get();
    // A side of 0 would leave the framebuffer incomplete.
    const int width = std::max(desc.width, 1);
    const int height = std::max(desc.height, 1);
    const PixelFormat format = pixelFormat(desc.format);

    glGenTextures(1, &surface.texture);
    glBindTexture(GL_TEXTURE_2D, surface.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internal, width, height, 0, format.format,
                 GL_UNSIGNED_BYTE, nullptr);
    // There is one level only, so the filter must not ask for mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenFramebuffers(1, &surface.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.texture, 0);
    // More than 16 bits asked for gives 24, and 1 to 16 gives 16. With 0 there is no depth
    // attachment, and depth tests then always pass.
    if (desc.depthBits > 0) {
        glGenRenderbuffers(1, &surface.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, surface.depth);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              desc.depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  surface.depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(Str("render: render target \"", target->Name(), "\" (", width, "x", height,
                       ") cannot be drawn into: framebuffer status ", status));
        free(surface);
        // The failed surface stays in the list under its target, with framebuffer 0, so that later
        // lookups match it.
        surface.target = target;
        surface.key = target.get();
        return surface;
    }
    // Reached only when the framebuffer is complete, so the target is not handed a texture that
    // was just deleted.
    target->SetRendererTexture(surface.texture);
    return surface;
}

void TargetSurfaces::free(Surface& surface) {
    if (surface.framebuffer != 0) {
        glDeleteFramebuffers(1, &surface.framebuffer);
    }
    if (surface.texture != 0) {
        glDeleteTextures(1, &surface.texture);
    }
    if (surface.depth != 0) {
        glDeleteRenderbuffers(1, &surface.depth);
    }
    // Zeroed names make a second call harmless and let a failed surface report framebuffer 0.
    surface.framebuffer = surface.texture = surface.depth = 0;
}

}  // namespace engine::gl
