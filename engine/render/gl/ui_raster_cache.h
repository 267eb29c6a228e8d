// The UI's rasterised sprites and glyphs, kept in the atlas. A sprite is drawn once for each
// raster scale it needs: at least as large as it shows on screen, in steps of a quarter octave,
// capped, drawn again only when it shows much larger (or much smaller) than any raster so far. A
// glyph is drawn once per font, character and raster size (GlyphRasterSize). A sprite's raster
// can be drawn ahead on the CPU (PrepareSprite) and taken when first asked for. Owned by the
// UiRenderer; main thread, with the GL context current.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/render_stats.h"
#include "engine/render/gl/ui_atlas.h"
#include "engine/render/rgba_image.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class Font;
class Sprite;
}  // namespace engine

namespace engine::gl {

// Screen pixels a native unit of `sprite` covers where it is drawn most finely: over its border
// strips when nine-sliced (they keep their native size), over the whole rectangle otherwise.
float SpritePixelsPerUnit(const Sprite& sprite, const UiRect& local, const UiPlacement& toScreen);

// The raster scale to draw a sprite at when it needs `pixelsPerUnit`: rounded up to a quarter
// octave, no larger than the cap (nor than its own pixels for a picture), no smaller than two
// pixels on its short side.
float RasterScaleFor(const Sprite& sprite, float pixelsPerUnit);

// The size to rasterise glyphs of a text at `pixelSize` at: the whole size up to kExactGlyphPixels
// (drawn pixel for pixel), above it steps of a sixteenth of an octave up to kLargestGlyphPixels
// (drawn a little stretched), so that text animating its size reuses a few dozen rasters.
int GlyphRasterSize(float pixelSize);

struct SpriteRaster {
    AtlasSlot slot;
    float scale = 0;  // raster pixels per native unit
};

struct GlyphRaster {
    AtlasSlot slot;
    int left = 0, top = 0;      // as in GlyphBitmap
    int width = 0, height = 0;  // 0: nothing to draw (no outline)
};

class UiRasterCache {
public:
    // The largest side of a sprite's raster, and the largest font size glyphs are drawn at
    // (larger text scales up its glyphs).
    static constexpr int kLargestSpriteRaster = 1024;
    static constexpr int kExactGlyphPixels = 64;
    static constexpr int kLargestGlyphPixels = 256;

    explicit UiRasterCache(UiAtlas& atlas) : atlas_(atlas) {}

    // The sprite drawn finely enough for `pixelsPerUnit`; null when it cannot be (logged once).
    const SpriteRaster* ForSprite(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit);
    // Draws on the CPU now the raster that ForSprite would make for `pixelsPerUnit`, unless it is
    // there already, and keeps the image (outside the atlas) until ForSprite asks for it: the
    // atlas then fills in the same order, with the same pixels, as without it.
    void PrepareSprite(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit);
    // After a frame's drawing: adds the sprite rasters it drew to `stats`. Once a frame has taken
    // a prepared image, the screen they were made for is up, and the ones it did not take are
    // dropped.
    void EndFrame(RenderStats& stats);
    // The glyph at a whole pixel size; null when it cannot be placed (logged).
    const GlyphRaster* ForGlyph(const std::shared_ptr<const Font>& font, uint32_t codepoint,
                                int pixelSize);
    // Forgets everything (with the atlas, which the caller clears).
    void Clear();

private:
    struct SpriteEntry {
        std::shared_ptr<const Sprite> sprite;  // held, so that its address names only it
        std::vector<SpriteRaster> rasters;     // by rising scale
        bool failed = false;
    };
    struct PreparedKey {
        const Sprite* sprite;
        int width, height;
        bool operator==(const PreparedKey&) const = default;
    };
    struct PreparedKeyHash {
        size_t operator()(const PreparedKey& k) const;
    };
    struct Prepared {
        std::shared_ptr<const Sprite> sprite;  // held, so that its address names only it
        RgbaImage image;
    };
    struct GlyphKey {
        const Font* font;
        uint32_t codepoint;
        int pixelSize;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const;
    };

    static const SpriteRaster* findRaster(const SpriteEntry& entry, float scale,
                                          float pixelsPerUnit);

    UiAtlas& atlas_;
    std::unordered_map<const Sprite*, SpriteEntry> sprites_;
    std::unordered_map<GlyphKey, GlyphRaster, GlyphKeyHash> glyphs_;
    std::unordered_map<const Font*, std::shared_ptr<const Font>> fonts_;
    std::unordered_map<PreparedKey, Prepared, PreparedKeyHash> prepared_;
    bool tookPrepared_ = false;
    int rasterizedThisFrame_ = 0;
};

}  // namespace engine::gl
