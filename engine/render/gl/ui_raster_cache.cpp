/*
 * Decides how finely sprites and glyphs are rasterised and remembers where each result sits in the
 * atlas. A sprite request is turned into a stepped scale, then met from an existing raster, from
 * an image prepared earlier, or by rasterising now. Preparing and drawing work out the size the
 * same way, which is what lets a prepared image be found again. Keys are raw addresses, so the
 * maps also hold shared pointers that keep those addresses from being reused.
 */
#include "engine/render/gl/ui_raster_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_raster.h"

namespace engine::gl {
namespace {
constexpr float kSpriteStepsPerOctave = 4;
constexpr int kSmallestRasterSide = 2;
// A raster this much coarser than needed still looks sharp enough; one this much finer starts
// to shimmer when linear filtering shrinks it.
constexpr float kCoarseSlack = 1.1f;
constexpr float kFineSlack = 2.5f;

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Local units per native unit along one axis: over the border strips when there are any (the
// middle only stretches), else over the whole length.
float finestRatio(float low, float lowMapped, float high, float highMapped, float whole,
                  float wholeMapped) {
    // Stays zero only when neither strip has a positive ratio, which hands the choice to the whole
    // length.
    float ratio = 0;
    if (low > 0) {
        ratio = std::max(ratio, lowMapped / low);
    }
    if (high > 0) {
        ratio = std::max(ratio, highMapped / high);
    }
    return ratio > 0 ? ratio : wholeMapped / whole;
}
}  // namespace

float SpritePixelsPerUnit(const Sprite& sprite, const UiRect& local, const UiPlacement& toScreen) {
    Vec2 n = sprite.nativeSize;
    if (!(n.x > 0 && n.y > 0)) {
        return 1;
    }
    const SpriteBorder& b = sprite.border;
    // Measures what the sprite's own mapping does to the border lines. If a 100-unit sprite with
    // 20-unit borders is drawn 300 wide and its strips stay 20, the ratio is 1, not 3; an axis of
    // 2 pixels a unit then makes it 2.
    Vec2 start = sprite.MapPoint({0, 0}, local);
    Vec2 low = sprite.MapPoint({b.left, b.bottom}, local);
    Vec2 high = sprite.MapPoint({n.x - b.right, n.y - b.top}, local);
    Vec2 end = sprite.MapPoint(n, local);
    float x = finestRatio(b.left, low.x - start.x, b.right, end.x - high.x, n.x, end.x - start.x);
    float y = finestRatio(b.bottom, low.y - start.y, b.top, end.y - high.y, n.y, end.y - start.y);
    return std::max(std::abs(x) * length(toScreen.axisX), std::abs(y) * length(toScreen.axisY));
}

float RasterScaleFor(const Sprite& sprite, float pixelsPerUnit) {
    Vec2 n = sprite.nativeSize;
    if (!(n.x > 0 && n.y > 0)) {
        return 1;
    }
    float needed = std::max(pixelsPerUnit, 1e-3f);
    // A need of 1.5 is 2.34 steps, rounded up to 3, a scale of 1.68. The small subtraction keeps a
    // need of exactly 2 at step 4 despite rounding error.
    float scale = std::exp2(std::ceil(std::log2(needed) * kSpriteStepsPerOctave - 1e-3f) /
                            kSpriteStepsPerOctave);
    float largest = static_cast<float>(UiRasterCache::kLargestSpriteRaster) / std::max(n.x, n.y);
    if (sprite.source == Sprite::Source::Picture) {
        largest = std::min(largest, 1.0f);  // the GPU stretches a picture as well as we would
    }
    float smallest = static_cast<float>(kSmallestRasterSide) / std::min(n.x, n.y);
    // The upper limit is applied last and wins: a 1000 x 1 sprite would want at least 2 but gets
    // 1.024.
    return std::min(std::max(scale, smallest), largest);
}

int GlyphRasterSize(float pixelSize) {
    constexpr float kExact = UiRasterCache::kExactGlyphPixels;
    if (pixelSize <= kExact) {
        return std::max(1, static_cast<int>(std::lround(pixelSize)));
    }
    constexpr float kStepsPerOctave = 16;
    // Rounds to the nearest step, not up: 100 is 10.3 steps above 64, so step 10, and is
    // rasterised at 99.
    float steps = std::round(std::log2(pixelSize / kExact) * kStepsPerOctave);
    int size = static_cast<int>(std::lround(kExact * std::exp2(steps / kStepsPerOctave)));
    return std::min(size, UiRasterCache::kLargestGlyphPixels);
}

namespace {
// The pixels of a sprite's raster at `scale` raster pixels a native unit.
struct RasterSize {
    int width, height;
};
// ForSprite and PrepareSprite must both size images here, or their prepared keys would not match.
RasterSize rasterSizeFor(const Sprite& sprite, float scale) {
    return {std::max(1, static_cast<int>(std::lround(sprite.nativeSize.x * scale))),
            std::max(1, static_cast<int>(std::lround(sprite.nativeSize.y * scale)))};
}
}  // namespace

const SpriteRaster* UiRasterCache::findRaster(const SpriteEntry& entry, float scale,
                                              float pixelsPerUnit) {
    // The range always includes `scale` itself. Where a cap holds it at 4 while 10 is needed, the
    // range is 4 to 25, so the capped raster is found again instead of being added anew on every
    // call.
    float coarsest = std::min(scale, pixelsPerUnit / kCoarseSlack);
    float finest = std::max(scale, pixelsPerUnit * kFineSlack);
    for (const SpriteRaster& raster : entry.rasters) {
        if (raster.scale >= coarsest && raster.scale <= finest) {
            return &raster;
        }
    }
    return nullptr;
}

const SpriteRaster* UiRasterCache::ForSprite(const std::shared_ptr<const Sprite>& sprite,
                                             float pixelsPerUnit) {
    SpriteEntry& entry = sprites_[sprite.get()];
    if (entry.sprite == nullptr) {
        entry.sprite = sprite;
    }
    if (entry.failed) {
        return nullptr;
    }
    float scale = RasterScaleFor(*sprite, pixelsPerUnit);
    if (const SpriteRaster* raster = findRaster(entry, scale, pixelsPerUnit)) {
        return raster;
    }
    const auto [width, height] = rasterSizeFor(*sprite, scale);
    RgbaImage image;
    // A prepared image is moved out and not counted as a raster of this frame, since the work was
    // done earlier.
    if (auto made = prepared_.find({sprite.get(), width, height}); made != prepared_.end()) {
        image = std::move(made->second.image);
        prepared_.erase(made);
        tookPrepared_ = true;
    } else {
        image = RasterizeSprite(*sprite, width, height);
        ++rasterizedThisFrame_;
    }
    // A sprite that rasterises to nothing and one the atlas refuses end the same way: marked as
    // failed, so later calls return early without logging again.
    std::optional<AtlasSlot> slot =
        image.pixels.empty() ? std::nullopt
                             : atlas_.Add(image.pixels.data(), width, height, /*repeatEdges=*/true);
    if (!slot) {
        Log::Error(Str("render: sprite \"", sprite->path,
                       "\" cannot be drawn into the UI atlas at ", width, " x ", height,
                       " pixels; it stays hidden"));
        entry.failed = true;
        return nullptr;
    }
    // Inserting before the first larger scale keeps the list rising, so findRaster returns the
    // coarsest raster that will do. A later insertion for the same sprite can move the elements,
    // so the returned pointer is for use at once.
    auto at = std::find_if(entry.rasters.begin(), entry.rasters.end(),
                           [&](const SpriteRaster& r) { return r.scale > scale; });
    return &*entry.rasters.insert(at, SpriteRaster{*slot, scale});
}

void UiRasterCache::PrepareSprite(const std::shared_ptr<const Sprite>& sprite,
                                  float pixelsPerUnit) {
    // Looks up without inserting, so preparing leaves no entry behind in the sprite map.
    if (auto known = sprites_.find(sprite.get()); known != sprites_.end()) {
        const SpriteEntry& entry = known->second;
        if (entry.failed ||
            findRaster(entry, RasterScaleFor(*sprite, pixelsPerUnit), pixelsPerUnit) != nullptr) {
            return;
        }
    }
    const auto [width, height] = rasterSizeFor(*sprite, RasterScaleFor(*sprite, pixelsPerUnit));
    PreparedKey key{sprite.get(), width, height};
    if (prepared_.contains(key)) {
        return;
    }
    RgbaImage image = RasterizeSprite(*sprite, width, height);
    // An empty image is not kept; ForSprite then tries for itself and reports the failure.
    if (!image.pixels.empty()) {
        prepared_.emplace(key, Prepared{sprite, std::move(image)});
    }
}

void UiRasterCache::EndFrame(RenderStats& stats) {
    stats.spriteRasters += std::exchange(rasterizedThisFrame_, 0);
    if (tookPrepared_) {
        prepared_.clear();
        tookPrepared_ = false;
    }
}

size_t UiRasterCache::PreparedKeyHash::operator()(const PreparedKey& k) const {
    size_t h = std::hash<const Sprite*>()(k.sprite);
    h = h * 1000003u ^ static_cast<size_t>(k.width);
    return h * 1000003u ^ static_cast<size_t>(k.height);
}

size_t UiRasterCache::GlyphKeyHash::operator()(const GlyphKey& k) const {
    size_t h = std::hash<const Font*>()(k.font);
    h = h * 1000003u ^ k.codepoint;
    return h * 1000003u ^ static_cast<size_t>(k.pixelSize);
}

const GlyphRaster* UiRasterCache::ForGlyph(const std::shared_ptr<const Font>& font,
                                           uint32_t codepoint, int pixelSize) {
    GlyphKey key{font.get(), codepoint, pixelSize};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return &it->second;
    }
    fonts_.try_emplace(font.get(), font);
    GlyphBitmap bitmap = font->Rasterize(codepoint, static_cast<float>(pixelSize));
    // A glyph without ink, or one the atlas refuses, is stored with width 0 and returned like the
    // others. It is therefore not rasterised again, and callers have to test the width.
    GlyphRaster raster{{}, bitmap.left, bitmap.top, 0, 0};
    if (bitmap.width > 0 && bitmap.height > 0) {
        // White ink, coverage as alpha: the item's colour tints it.
        std::vector<uint8_t> rgba(bitmap.coverage.size() * 4, 255);
        for (size_t i = 0; i < bitmap.coverage.size(); ++i) {
            rgba[i * 4 + 3] = bitmap.coverage[i];
        }
        if (std::optional<AtlasSlot> slot =
                atlas_.Add(rgba.data(), bitmap.width, bitmap.height, /*repeatEdges=*/false)) {
            raster = {*slot, bitmap.left, bitmap.top, bitmap.width, bitmap.height};
        }
    }
    return &glyphs_.emplace(key, raster).first->second;
}

// Failure marks go too, so a sprite that was refused gets another try.
void UiRasterCache::Clear() {
    sprites_.clear();
    glyphs_.clear();
    fonts_.clear();
    prepared_.clear();
    tookPrepared_ = false;
}

}  // namespace engine::gl
