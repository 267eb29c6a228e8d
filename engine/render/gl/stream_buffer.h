// A GL array buffer refilled every frame (instances, ribbon vertices). Each refill orphans the
// old storage (glBufferData without data) so that the driver need not wait for draws still
// reading it, then writes with glBufferSubData; the storage only grows, so a warm frame asks the
// driver for nothing new. Owned by the scene renderer; main thread, GL context current.
#pragma once

#include <cstddef>

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class StreamBuffer {
public:
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    GLuint Id() const { return buffer_; }
    // Binds it to GL_ARRAY_BUFFER and makes room for `bytes`, dropping what it held.
    void Begin(size_t bytes);
    // Writes into the storage made by the last Begin (still bound).
    void Write(size_t offset, const void* data, size_t bytes);
    // Begin, then the whole of `data` at the start.
    void Upload(const void* data, size_t bytes);

private:
    GLuint buffer_ = 0;
    size_t capacity_ = 0;
};

}  // namespace engine::gl
