/*
 * Keeps one GL buffer whose storage is replaced at each Begin and then filled by writes into it.
 */
#include "engine/render/gl/stream_buffer.h"

#include <algorithm>

namespace engine::gl {
namespace {
constexpr size_t kMinimumBytes = 4096;
}

StreamBuffer::StreamBuffer() {
    glGenBuffers(1, &buffer_);
}

StreamBuffer::~StreamBuffer() {
    glDeleteBuffers(1, &buffer_);
}

void StreamBuffer::Begin(size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Asking for 10000 bytes reserves 15000; asking for 1000 reserves the minimum of 4096.
    if (bytes > capacity_) {
        // Half again as much, so that a growing crowd does not reallocate every frame.
        capacity_ = std::max(kMinimumBytes, bytes + bytes / 2);
    }
    // Passes the whole capacity, not `bytes`, so the size stays the same between growths.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

void StreamBuffer::Write(size_t offset, const void* data, size_t bytes) {
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(bytes), data);
    }
}

void StreamBuffer::Upload(const void* data, size_t bytes) {
    Begin(bytes);
    Write(0, data, bytes);
}

}  // namespace engine::gl
