/*
 * Finds, reads and caches sprites, and checks the description files. Load resolves a path to a
 * PNG, which is decoded to RGBA, or to a JSON description, which ParseDescription turns into
 * shapes. Parse errors travel as exceptions up to readDescription, which logs them and gives null,
 * or to CheckAll, which collects them as text. MapPoint uses the border read here to place native
 * points in a target rectangle.
 */
#include "engine/ui/sprite.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/scene/fields.h"
#include "engine/scene/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

// The UI's picture decoder; kept static so that no other copy of stb_image can clash with it.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {
namespace {
constexpr std::string_view kDescriptionExtension = ".sprite.json";

// Holds null for paths that failed as well as loaded sprites. The transparent comparator,
// std::less<>, allows lookups by other string types.
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    return sprites;
}

// Maps one axis for MapPoint. With a native length of 100, borders of 10 and a target from 0 to
// 200, v = 5 stays at 5, v = 95 lands at 195, and v = 30 lands at 10 + 20 * 180 / 80 = 55.
float mapAxis(float v, float nativeLength, float low, float high, float targetMin,
              float targetLength) {
    if (nativeLength <= 0) {
        return targetMin;
    }
    // Slicing needs a border, a target that can hold both strips, and a native middle longer than
    // 0, which also keeps the last division below from dividing by zero. Otherwise the whole axis
    // stretches evenly: in a target of 15, the borders of 10 above do not fit and v = 50 lands at
    // 7.5.
    bool sliced = low + high > 0 && targetLength >= low + high && nativeLength > low + high;
    if (!sliced) {
        return targetMin + v * targetLength / nativeLength;
    }
    if (v <= low) {
        return targetMin + v;
    }
    // Measured back from the far end, so the high strip keeps its native size there.
    if (v >= nativeLength - high) {
        return targetMin + targetLength - (nativeLength - v);
    }
    return targetMin + low + (v - low) * (targetLength - low - high) / (nativeLength - low - high);
}

// Fails unless the list has exactly count numbers, so callers may index the result up to count - 1
// without a check.
std::vector<float> readNumbers(json::View v, size_t count, const char* what,
                               const ReadContext& ctx) {
    std::vector<float> numbers;
    FieldCodec<std::vector<float>>::Read(v, numbers, ctx);
    if (numbers.size() != count) {
        ctx.Fail(std::string("expected ") + what);
    }
    return numbers;
}

float readPositive(json::View v, const ReadContext& ctx) {
    float value = 0;
    FieldCodec<float>::Read(v, value, ctx);
    // Written as a negated comparison so that a not-a-number value fails too; value <= 0 would let
    // it through.
    if (!(value > 0)) {
        ctx.Fail("expected a number above 0");
    }
    return value;
}

// Every turn along the outline goes the same way (straight runs allowed).
bool isConvex(const std::vector<Vec2>& points) {
    // Holds the sign of the last real turn, 0 until one is found. The cross product of two
    // successive edges is positive for a left turn, negative for a right turn, and 0 for a
    // straight run or a repeated point, which leaves the held sign alone. The index wraps, so the
    // corners at the closing edge are tested as well.
    int turning = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        Vec2 a = points[i];
        Vec2 b = points[(i + 1) % points.size()];
        Vec2 c = points[(i + 2) % points.size()];
        float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        int sign = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (sign != 0 && turning != 0 && sign != turning) {
            return false;
        }
        turning = sign != 0 ? sign : turning;
    }
    return true;
}

// Reads one shape in two passes. The type comes first, because it decides which keys are allowed
// and what radius and center mean, and members may stand in any order in the file. Fail throws, so
// the code after a failed check can rely on what was checked.
SpriteShape readShape(json::View v, const ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected a shape object, found ") + KindName(v.GetKind()));
    }
    std::optional<json::View> type = v.Find("type");
    if (!type || !type->IsString()) {
        ctx.Fail("a shape needs \"type\": roundedRect, circle, polygon or glyph");
    }
    SpriteShape shape;
    std::string kind = type->AsString();
    std::vector<std::string> required;
    if (kind == "roundedRect") {
        shape.kind = SpriteShapeKind::RoundedRect;
        required = {"rect"};
    } else if (kind == "circle") {
        shape.kind = SpriteShapeKind::Circle;
        required = {"center", "radius"};
    } else if (kind == "polygon") {
        shape.kind = SpriteShapeKind::Polygon;
        required = {"points"};
    } else if (kind == "glyph") {
        shape.kind = SpriteShapeKind::Glyph;
        required = {"text", "center", "size"};
    } else {
        ctx.At("type").Fail("unknown shape type \"" + kind +
                            "\" (roundedRect, circle, polygon, glyph)");
    }
    // Checked before the members are read, so a missing key is an error and does not silently
    // leave the field at its default, such as a circle's radius of 0.
    for (const std::string& key : required) {
        if (!v.Find(key)) {
            ctx.Fail("a " + kind + " needs \"" + key + "\"");
        }
    }
    v.ForEachMember([&](std::string_view key, json::View value) {
        ReadContext at = ctx.At(key);
        if (key == "type") {
            return;
        }
        if (key == "color") {
            FieldCodec<Color>::Read(value, shape.color, at);
        } else if (key == "rect" && shape.kind == SpriteShapeKind::RoundedRect) {
            std::vector<float> r = readNumbers(value, 4, "[x, y, width, height]", at);
            shape.rect = UiRect::FromPositionSize({r[0], r[1]}, {r[2], r[3]});
        } else if (key == "radius" && shape.kind == SpriteShapeKind::RoundedRect) {
            // A rounded rectangle may have radius 0 for sharp corners; a circle's radius, read
            // below, must be above 0.
            FieldCodec<float>::Read(value, shape.radius, at);
            if (shape.radius < 0) {
                at.Fail("expected a radius of 0 or more");
            }
        } else if (key == "radius" && shape.kind == SpriteShapeKind::Circle) {
            shape.radius = readPositive(value, at);
        } else if (key == "center" && (shape.kind == SpriteShapeKind::Circle ||
                                       shape.kind == SpriteShapeKind::Glyph)) {
            FieldCodec<Vec2>::Read(value, shape.center, at);
        } else if (key == "points" && shape.kind == SpriteShapeKind::Polygon) {
            FieldCodec<std::vector<Vec2>>::Read(value, shape.points, at);
            if (shape.points.size() < 3) {
                at.Fail("a polygon needs at least 3 points");
            }
            // The rasterizer treats a point as inside when it lies on the inner side of each
            // edge's line, which holds only for a convex outline.
            if (!isConvex(shape.points)) {
                at.Fail("a polygon must be convex (split a concave outline into several)");
            }
        } else if (key == "text" && shape.kind == SpriteShapeKind::Glyph) {
            FieldCodec<std::string>::Read(value, shape.text, at);
            if (shape.text.empty()) {
                at.Fail("expected at least one character");
            }
        } else if (key == "size" && shape.kind == SpriteShapeKind::Glyph) {
            shape.size = readPositive(value, at);
        } else if (key == "font" && shape.kind == SpriteShapeKind::Glyph) {
            FieldCodec<std::string>::Read(value, shape.font, at);
        } else {
            // A key that belongs to another shape type ends here as well, for example points on a
            // circle, so a misplaced or misspelt key is not ignored.
            at.Fail("unknown key \"" + std::string(key) + "\" for a " + kind);
        }
    });
    return shape;
}

// What a glyph shape cannot draw: its font, or characters its font lacks.
std::optional<std::string> missingGlyphs(const SpriteShape& shape) {
    // Gives text for the first problem found, or nullopt when the shape is not a glyph or its font
    // has each character.
    if (shape.kind != SpriteShapeKind::Glyph) {
        return std::nullopt;
    }
    std::shared_ptr<const Font> font = Font::Load(shape.font);
    if (font == nullptr) {
        return Str("font \"", shape.font, "\" cannot be loaded");
    }
    for (uint32_t c : DecodeUtf8(shape.text)) {
        if (!font->HasGlyph(c)) {
            // Room for the hexadecimal form of a 32-bit code, at most 8 digits and the closing
            // zero.
            char code[16];
            std::snprintf(code, sizeof code, "%X", static_cast<unsigned>(c));
            return Str("\"", shape.text, "\" has a character (U+", code, ") that font ",
                       font->Name(), " lacks");
        }
    }
    return std::nullopt;
}

// Gives null when the file cannot be read or decoded; a decoding failure is logged here. The
// native size becomes the pixel size, so one native unit is one pixel of the picture.
std::shared_ptr<const Sprite> decodePicture(const std::filesystem::path& file,
                                            std::string_view resourcePath) {
    std::optional<std::string> bytes = Resources::ReadFile(file);
    if (!bytes) {
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    // The last argument asks for 4 channels whatever the file holds, so the buffer is width *
    // height * 4 bytes; channels receives the file's own count and is not used.
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                              static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        Log::Error(Str("sprite ", file.string(), " cannot be decoded: ", stbi_failure_reason()));
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = std::string(resourcePath);
    sprite->source = Sprite::Source::Picture;
    sprite->pixelWidth = width;
    sprite->pixelHeight = height;
    sprite->nativeSize = {static_cast<float>(width), static_cast<float>(height)};
    // The decoder's buffer is copied into the sprite and then freed with the decoder's own
    // function. The cast to size_t comes first so that the product is not computed in int.
    sprite->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return sprite;
}

std::shared_ptr<const Sprite> readDescription(const std::filesystem::path& file,
                                              std::string_view resourcePath) {
    std::optional<std::string> text = Resources::ReadFile(file);
    if (!text) {
        return nullptr;
    }
    // Errors from parsing the JSON and from reading the description both end here, so Load gets
    // null and not an exception.
    try {
        json::Document doc = json::Document::Parse(*text, file.string());
        auto sprite =
            std::make_shared<Sprite>(Sprites::ParseDescription(doc.Root(), file.string()));
        sprite->path = std::string(resourcePath);
        return sprite;
    } catch (const EngineError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}
}  // namespace

// The two axes are mapped independently, so one may be sliced while the other stretches evenly.
// The vertical axis runs upwards, so its low border is the bottom one.
Vec2 Sprite::MapPoint(Vec2 native, const UiRect& target) const {
    return {
        mapAxis(native.x, nativeSize.x, border.left, border.right, target.min.x, target.Width()),
        mapAxis(native.y, nativeSize.y, border.bottom, border.top, target.min.y, target.Height())};
}

namespace Sprites {

std::shared_ptr<const Sprite> Load(std::string_view resourcePath) {
    auto& sprites = cache();
    // The assets root is part of the key, so the same resource path under another root is loaded
    // afresh.
    std::string key = Str(Resources::AssetsRoot().string(), "|", resourcePath);
    if (auto it = sprites.find(key); it != sprites.end()) {
        return it->second;
    }
    std::shared_ptr<const Sprite> sprite;
    std::optional<std::filesystem::path> file =
        Resources::Resolve(resourcePath, {kDescriptionExtension, ".png"});
    if (!file) {
        Log::Error(Str("sprite \"", resourcePath, "\" not found under ",
                       (Resources::AssetsRoot() / "Resources").string()));
    } else if (file->extension() == ".png") {
        // The extension of a description file is just ".json", so it takes the other branch.
        sprite = decodePicture(*file, resourcePath);
    } else {
        sprite = readDescription(*file, resourcePath);
    }
    // A null result is stored too. Later calls for a missing or broken path then return null at
    // once, without reading the file or logging again, until Reset.
    sprites.emplace(std::move(key), sprite);
    return sprite;
}

// Leaves path empty, which readDescription fills in, and keeps the default source, Shapes. Fonts
// are not loaded here, so a glyph shape that its font cannot draw still parses; CheckAll looks for
// that.
Sprite ParseDescription(json::View root, const std::string& file) {
    // The context needs a list for reference fixups; it is local and goes unused after the read.
    std::vector<ReferenceFixup> fixups;
    ReadContext ctx{file, "", fixups};
    if (!root.IsObject()) {
        ctx.Fail(std::string("expected a sprite description object, found ") +
                 KindName(root.GetKind()));
    }
    if (!root.Find("size")) {
        ctx.Fail("a sprite needs \"size\": [width, height]");
    }
    Sprite sprite;
    root.ForEachMember([&](std::string_view key, json::View value) {
        ReadContext at = ctx.At(key);
        if (key == "size") {
            FieldCodec<Vec2>::Read(value, sprite.nativeSize, at);
            // The negated test also rejects not-a-number sizes. A size above 0 on both axes lets
            // the rasterizer divide by it.
            if (!(sprite.nativeSize.x > 0 && sprite.nativeSize.y > 0)) {
                at.Fail("expected a width and a height above 0");
            }
        } else if (key == "border") {
            std::vector<float> b = readNumbers(value, 4, "[left, bottom, right, top]", at);
            sprite.border = {b[0], b[1], b[2], b[3]};
            if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0) {
                at.Fail("expected borders of 0 or more");
            }
        } else if (key == "shapes") {
            if (!value.IsArray()) {
                at.Fail(std::string("expected a list of shapes, found ") +
                        KindName(value.GetKind()));
            }
            for (size_t i = 0; i < value.Size(); ++i) {
                sprite.shapes.push_back(readShape(value[i], at.At(i)));
            }
        } else {
            at.Fail("unknown sprite key \"" + std::string(key) + "\" (size, border, shapes)");
        }
    });
    return sprite;
}

// Reads the files directly and not through Load, so the cache is neither used nor filled. An
// exception ends only its own file. A file that parses can still add one line for each glyph shape
// that cannot be drawn.
std::vector<std::string> CheckAll() {
    std::vector<std::string> errors;
    const std::vector<std::filesystem::path> files = Resources::ListFiles({kDescriptionExtension});
    for (const std::filesystem::path& file : files) {
        std::optional<std::string> text = Resources::ReadFile(file);
        if (!text) {
            errors.push_back(file.string() + ": cannot be read");
            continue;
        }
        try {
            json::Document doc = json::Document::Parse(*text, file.string());
            Sprite sprite = ParseDescription(doc.Root(), file.string());
            for (size_t i = 0; i < sprite.shapes.size(); ++i) {
                if (std::optional<std::string> missing = missingGlyphs(sprite.shapes[i])) {
                    errors.push_back(Str(file.string(), ": /shapes/", i, ": ", *missing));
                }
            }
        } catch (const EngineError& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

// Sprites that callers still hold stay valid, since the cache gives up just its own share of them.
// The next Load of a path reads its file again.
void Reset() {
    cache().clear();
}

}  // namespace Sprites
}  // namespace engine
