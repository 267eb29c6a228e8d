// Font: a TrueType face read with stb_truetype, with metrics for laying out text and glyph
// bitmaps for the renderer, so that text measures the same headless and on screen. Sizes are the
// height of the em square in whatever units the caller lays out in. Fonts are loaded by resource
// path under assets/Resources/ (".ttf", ".otf"), "" being the UI's default font (DejaVu Sans),
// cached and shared until the run is reset. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Coverage of one glyph, one byte a pixel, top row first. `left` is the offset of the first
// column from the pen position, `top` the offset of the first row above the baseline (y up).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

class Font {
public:
    // Null, with one logged error per path, when the file is missing or is not a font.
    static std::shared_ptr<const Font> Load(std::string_view resourcePath);
    static void ResetCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name_; }
    // Above the baseline (positive) and below it (negative), and the gap between lines.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineGap(float size) const;
    // Baseline to baseline.
    float LineHeight(float size) const { return Ascent(size) - Descent(size) + LineGap(size); }
    float Advance(uint32_t codepoint, float size) const;
    // The extra space between two neighbouring characters (usually negative or zero).
    float Kerning(uint32_t left, uint32_t right, float size) const;
    bool HasGlyph(uint32_t codepoint) const;
    GlyphBitmap Rasterize(uint32_t codepoint, float pixelSize) const;

private:
    struct Face;
    Font(std::string name, std::unique_ptr<Face> face);
    static std::shared_ptr<const Font> fromFile(const std::filesystem::path& file);
    std::string name_;
    std::unique_ptr<Face> face_;
};

}  // namespace engine
