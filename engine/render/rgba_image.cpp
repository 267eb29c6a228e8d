/*
 * Encodes an image as PNG in memory through stb_image_write, then writes the bytes to a file in
 * one go. A bad image or a failed encoding returns before the file is opened, so an existing file
 * is then left as it was.
 */
#include "engine/render/rgba_image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <cstdio>

namespace engine {

namespace {

void appendToVector(void* context, void* data, int size) {
    // Appends, because the encoder may hand over its output in several pieces.
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

bool WritePng(const RgbaImage& image, const std::filesystem::path& file, std::string& error) {
    size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        error = "no image to write to " + file.string();
        return false;
    }
    std::vector<uint8_t> encoded;
    if (stbi_write_png_to_func(appendToVector, &encoded, image.width, image.height, 4,
                               image.pixels.data(), image.width * 4) == 0) {
        error = "cannot encode the PNG for " + file.string();
        return false;
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    const bool written =
        out != nullptr && std::fwrite(encoded.data(), 1, encoded.size(), out) == encoded.size();
    // Closing flushes buffered bytes, so a full disk may show only here. It runs after a short
    // write too, so that the handle is released.
    const bool closed = out != nullptr && std::fclose(out) == 0;
    if (!written || !closed) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
