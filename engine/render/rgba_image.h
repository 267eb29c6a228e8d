// An image in memory as RGBA bytes, and saving one as PNG: what screenshots, rasterised sprites and
// read-back frames are. Plain data; no clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// 4 bytes a pixel, top row first, straight (not premultiplied) alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Writes `image` as a PNG file. False, with `error` saying why (naming the file), when the image is
// empty or the file cannot be written.
bool WritePng(const RgbaImage& image, const std::filesystem::path& file, std::string& error);

}  // namespace engine
