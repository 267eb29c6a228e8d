// Sprites: pictures for UI images, by resource path under assets/Resources/. A sprite is either a
// picture file (".png", decoded to RGBA) or a description "X.sprite.json" of simple shapes
// (rounded rectangles, circles, polygons, glyphs of a font) on a canvas of its native size:
//   {"size": [w, h], "border": [left, bottom, right, top],        border: optional, see MapPoint
//    "shapes": [{"type": "roundedRect", "rect": [x, y, w, h], "radius": r, "color": c},
//               {"type": "circle", "center": [x, y], "radius": r, "color": c},
//               {"type": "polygon", "points": [[x, y], ...], "color": c},
//               {"type": "glyph", "text": "★", "center": [x, y], "size": s, "color": c,
//                "font": "<font resource path, optional>"}]}
// Coordinates are native units, origin at the bottom-left, y up; colours as in templates. Loaded
// sprites are cached and shared (read-only) until the run is reset. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/json/json.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class SpriteShapeKind { RoundedRect, Circle, Polygon, Glyph };

struct SpriteShape {
    SpriteShapeKind kind = SpriteShapeKind::RoundedRect;
    Color color = Color::White();
    UiRect rect;               // RoundedRect
    float radius = 0;          // RoundedRect (0: sharp corners), Circle
    Vec2 center;               // Circle, Glyph (the glyphs' box is centred on it)
    std::vector<Vec2> points;  // Polygon: convex, in order around its outline (either way)
    std::string text;          // Glyph: one or more characters
    float size = 0;            // Glyph: font size
    std::string font;          // Glyph: "" is the UI's default font
};

// Native units kept unscaled at each edge when the sprite is drawn larger or smaller (nine-slice).
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
};

class Sprite {
public:
    enum class Source { Picture, Shapes };

    std::string path;  // the resource path it was loaded from
    Source source = Source::Shapes;
    Vec2 nativeSize;
    SpriteBorder border;
    // Picture: RGBA, 4 bytes a pixel, top row first.
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<uint8_t> pixels;
    // Shapes, drawn in order (later ones over earlier ones).
    std::vector<SpriteShape> shapes;

    // Where a point in native units lands when the sprite is drawn into `target`. Without a
    // border the sprite stretches evenly; with one, the border strips keep their native size and
    // only the middle stretches (evenly again when the target is smaller than the borders).
    Vec2 MapPoint(Vec2 native, const UiRect& target) const;
};

namespace Sprites {
// The sprite at a resource path ("Sprites/UI/Button" finds Button.sprite.json or Button.png).
// Null, with one logged error per path, when it is missing or broken.
std::shared_ptr<const Sprite> Load(std::string_view resourcePath);
// Reads a sprite description; errors throw ContentError naming `file` and the JSON path.
Sprite ParseDescription(json::View root, const std::string& file);
// Every "*.sprite.json" under <assetsRoot>/Resources, parsed: one line per broken file.
std::vector<std::string> CheckAll();
void Reset();
}  // namespace Sprites

}  // namespace engine
