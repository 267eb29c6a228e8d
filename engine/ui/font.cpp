/*
 * Parses font files with stb_truetype and answers metric and bitmap queries from the result. Load
 * checks the shared cache first and, on a miss, has fromFile read the file into a Face, which
 * keeps the raw bytes beside stb's view of them. Metrics stay in font units, and each query scales
 * them by unitsToEm and the requested size, so one Face serves every size.
 */
#include "engine/ui/font.h"

#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/scene/resources.h"

// The one place stb_truetype is compiled; kept static so that no other copy can clash with it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine {

struct Font::Face {
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay
    // unchanged and in place for as long as info is used.
    std::string bytes;
    stbtt_fontinfo info{};
    // One over the units per em: with 2048 units, an advance of 1024 at size 16 gives 1024 / 2048
    // * 16 = 8.
    float unitsToEm = 0;  // font units to em squares
    int ascent = 0, descent = 0, lineGap = 0;
    // Looking a glyph up walks the font's tables; text is laid out every frame, so keep answers.
    mutable std::unordered_map<uint32_t, int> glyphs;
    // Widths in font units, so one entry per character holds for all sizes.
    mutable std::unordered_map<uint32_t, int> advances;

    // A character the font lacks gets index 0, and that answer is cached like any other.
    int glyph(uint32_t codepoint) const {
        auto it = glyphs.find(codepoint);
        if (it == glyphs.end()) {
            it = glyphs.emplace(codepoint, stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)))
                     .first;
        }
        return it->second;
    }
    // Finds the index through glyph(), so a first request fills both maps.
    int advance(uint32_t codepoint) const {
        auto it = advances.find(codepoint);
        if (it == advances.end()) {
            int width = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, glyph(codepoint), &width, &bearing);
            it = advances.emplace(codepoint, width).first;
        }
        return it->second;
    }
};

namespace {
std::map<std::string, std::shared_ptr<const Font>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const Font>, std::less<>> fonts;
    return fonts;
}
}  // namespace

Font::Font(std::string name, std::unique_ptr<Face> face)
    : name_(std::move(name)), face_(std::move(face)) {}

Font::~Font() = default;

std::shared_ptr<const Font> Font::fromFile(const std::filesystem::path& file) {
    std::optional<std::string> bytes = Resources::ReadFile(file);
    if (!bytes) {
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->bytes = std::move(*bytes);
    // Taken after the move, because moving a short string can change its address. The Face is on
    // the heap, so handing its unique_ptr to the Font later leaves the bytes where they are.
    const auto* data = reinterpret_cast<const unsigned char*>(face->bytes.data());
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (face->bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&face->info, data, offset)) {
        Log::Error(Str("font ", file.string(), " is not a TrueType or OpenType font"));
        return nullptr;
    }
    face->unitsToEm = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    // Plain new, because the constructor is private and std::make_shared could not call it.
    return std::shared_ptr<const Font>(new Font(file.stem().string(), std::move(face)));
}

std::shared_ptr<const Font> Font::Load(std::string_view resourcePath) {
    auto& fonts = cache();
    // The assets root is part of the key, so the same resource path under another root is a
    // separate entry.
    std::string key = Str(Resources::AssetsRoot().string(), "|", resourcePath);
    if (auto it = fonts.find(key); it != fonts.end()) {
        return it->second;
    }
    std::shared_ptr<const Font> font;
    if (resourcePath.empty()) {
        font = fromFile(INKHOLD_DEFAULT_FONT);
        if (!font) {
            Log::Error(Str("the UI's default font ", INKHOLD_DEFAULT_FONT,
                           " is missing (Debian package fonts-dejavu-core); texts stay empty"));
        }
    } else if (auto file = Resources::Resolve(resourcePath, {".ttf", ".otf"})) {
        font = fromFile(*file);
    } else {
        Log::Error(Str("font \"", resourcePath, "\" not found under ",
                       (Resources::AssetsRoot() / "Resources").string()));
    }
    // A failed load is stored as null too, so later requests for that path return null without
    // reading the disk or logging again until ResetCache.
    fonts.emplace(std::move(key), font);
    return font;
}

void Font::ResetCache() {
    // Drops only the cache's references: a font still held elsewhere lives on, while the next Load
    // reads the file again.
    cache().clear();
}

float Font::Ascent(float size) const {
    return static_cast<float>(face_->ascent) * face_->unitsToEm * size;
}

float Font::Descent(float size) const {
    return static_cast<float>(face_->descent) * face_->unitsToEm * size;
}

float Font::LineGap(float size) const {
    return static_cast<float>(face_->lineGap) * face_->unitsToEm * size;
}

float Font::Advance(uint32_t codepoint, float size) const {
    return static_cast<float>(face_->advance(codepoint)) * face_->unitsToEm * size;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    int units = stbtt_GetGlyphKernAdvance(&face_->info, face_->glyph(left), face_->glyph(right));
    return static_cast<float>(units) * face_->unitsToEm * size;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    // Index 0 is the font's missing-glyph entry.
    return face_->glyph(codepoint) != 0;
}

GlyphBitmap Font::Rasterize(uint32_t codepoint, float pixelSize) const {
    GlyphBitmap out;
    float scale = face_->unitsToEm * pixelSize;
    int x0 = 0, y0 = 0;
    unsigned char* pixels = stbtt_GetGlyphBitmap(
        &face_->info, scale, scale, face_->glyph(codepoint), &out.width, &out.height, &x0, &y0);
    if (pixels == nullptr) {
        return GlyphBitmap{};  // a glyph without outline, such as a space
    }
    out.left = x0;
    // stb's y runs downwards from the baseline, so a first row at y0 = -12 becomes top = 12.
    out.top = -y0;
    // Copied out so that stb's buffer can be freed at once; widening before the multiplication
    // keeps the size from being computed in int.
    out.coverage.assign(pixels, pixels + static_cast<size_t>(out.width) * out.height);
    stbtt_FreeBitmap(pixels, nullptr);
    return out;
}

}  // namespace engine
