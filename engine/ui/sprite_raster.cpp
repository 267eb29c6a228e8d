/*
 * Draws a sprite into an RGBA image of a requested pixel size. Pictures are resampled bilinearly.
 * Shapes are painted in list order onto a premultiplied float canvas: outline shapes give a signed
 * distance at each pixel centre, which becomes a coverage, while glyphs are laid out as one ink
 * image and sampled. Both routes divide colour by alpha at the end, so the result has straight
 * alpha.
 */
#include "engine/ui/sprite_raster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace engine {
namespace {

// The image being painted: premultiplied RGBA floats, so that "over" is one multiply-add per
// channel.
struct Painting {
    int width = 0;
    int height = 0;
    Vec2 pixelsPerUnit;  // native units to pixels, per axis
    float nativeHeight = 0;
    // Four floats a pixel, rows from the top; it must hold width * height * 4 entries before Over
    // is called.
    std::vector<float> premultiplied;

    // Pixel centre (x, y; top row first) in native units (y up).
    Vec2 NativeAt(int x, int y) const {
        // Rows count down while native units count up, hence the subtraction. With a native height
        // of 10 and 2 pixels a unit, pixel (0, 0) has its centre at (0.25, 9.75).
        return {(static_cast<float>(x) + 0.5f) / pixelsPerUnit.x,
                nativeHeight - (static_cast<float>(y) + 0.5f) / pixelsPerUnit.y};
    }
    // Paints a colour over what is there. Opaque white at coverage 0.5 on an empty pixel gives 0.5
    // in all four channels; the same again gives 0.5 + 0.5 * 0.5 = 0.75. The position is not
    // checked, so callers clip to the canvas first.
    void Over(int x, int y, const Color& color, float coverage) {
        float a = color.a * coverage;
        if (a <= 0) {
            return;
        }
        float* p = &premultiplied[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = color.r * a + p[0] * (1 - a);
        p[1] = color.g * a + p[1] * (1 - a);
        p[2] = color.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }
};

// Pixels a native rectangle touches, widened by a pixel for the soft edge, clipped to the canvas.
struct PixelSpan {
    int x0, y0, x1, y1;  // inclusive start, exclusive end
};

// The top row comes from the largest native y, as rows run down. With one pixel a unit, a
// rectangle from x = 2 to 5 gives the span 1 to 7, end excluded. A rectangle wholly off the canvas
// gives an empty span, so its loops do nothing.
PixelSpan spanOf(const Painting& c, Vec2 nativeMin, Vec2 nativeMax) {
    auto clampTo = [](float v, int limit) {
        // Clamped while still a float, because converting a float outside the range of int is
        // undefined.
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
    };
    float left = nativeMin.x * c.pixelsPerUnit.x - 1;
    float right = nativeMax.x * c.pixelsPerUnit.x + 2;
    float top = (c.nativeHeight - nativeMax.y) * c.pixelsPerUnit.y - 1;
    float bottom = (c.nativeHeight - nativeMin.y) * c.pixelsPerUnit.y + 2;
    return {clampTo(std::floor(left), c.width), clampTo(std::floor(top), c.height),
            clampTo(std::ceil(right), c.width), clampTo(std::ceil(bottom), c.height)};
}

// Signed distance to an outline in native units (negative inside) and the outward direction in
// which it grows fastest.
struct Distance {
    float d;
    Vec2 normal;
};

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// How much of a pixel lies inside: the distance is turned into pixels along the direction it
// grows in, so a stretched canvas still gets a one-pixel soft edge.
float coverage(const Painting& c, const Distance& dist) {
    // The length of perPixel is how much the distance changes over one pixel step along the
    // normal. At 2 pixels a unit it is 0.5, so a distance of 0.1 is 0.2 pixels outside and the
    // coverage is 0.3. On the outline the coverage is 0.5, and half a pixel further in it reaches
    // 1.
    Vec2 perPixel{dist.normal.x / c.pixelsPerUnit.x, dist.normal.y / c.pixelsPerUnit.y};
    float gradient = length(perPixel);
    float pixels = gradient > 0 ? dist.d / gradient : dist.d * c.pixelsPerUnit.x;
    return Clamp01(0.5f - pixels);
}

// Calls distanceAt with the native position of each pixel centre in the span. Pixels outside the
// span are never tested, so it has to include the soft edge.
template <typename DistanceAt>
void paint(Painting& c, const PixelSpan& span, const Color& color, DistanceAt distanceAt) {
    for (int y = span.y0; y < span.y1; ++y) {
        for (int x = span.x0; x < span.x1; ++x) {
            c.Over(x, y, color, coverage(c, distanceAt(c.NativeAt(x, y))));
        }
    }
}

// Zero counts as positive, so a normal built from it on an axis never loses its length.
float signOf(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

// Folds the point into one quarter of the rectangle by taking absolute offsets from the centre,
// then restores the signs in the normal.
void paintRoundedRect(Painting& c, const SpriteShape& shape) {
    Vec2 half = shape.rect.Size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) {
        return;
    }
    Vec2 center = shape.rect.Center();
    // Limited to half the shorter side, so corners cannot overlap: a 40 x 20 rectangle with radius
    // 50 gets radius 10 and round ends.
    float radius = std::min({shape.radius, half.x, half.y});
    // Half the box that joins the centres of the corner arcs; q below is the offset from that
    // box's corner.
    Vec2 inner = half - Vec2{radius, radius};
    paint(c, spanOf(c, shape.rect.min, shape.rect.max), shape.color, [&](Vec2 p) {
        Vec2 from = p - center;
        Vec2 q{std::abs(from.x) - inner.x, std::abs(from.y) - inner.y};
        // Both parts positive means the corner zone, where the distance is taken from the arc's
        // centre. For a 40 x 20 rectangle with radius 5, the offset (18, 9) gives q = (3, 4),
        // length 5 and distance 0, a point on the arc.
        if (q.x > 0 && q.y > 0) {
            float len = length(q);
            return Distance{len - radius, {signOf(from.x) * q.x / len, signOf(from.y) * q.y / len}};
        }
        // Away from the corners the nearer straight side decides; that is the larger part of q,
        // also when both are negative inside.
        if (q.x > q.y) {
            return Distance{q.x - radius, {signOf(from.x), 0}};
        }
        return Distance{q.y - radius, {0, signOf(from.y)}};
    });
}

void paintCircle(Painting& c, const SpriteShape& shape) {
    Vec2 r{shape.radius, shape.radius};
    paint(c, spanOf(c, shape.center - r, shape.center + r), shape.color, [&](Vec2 p) {
        Vec2 from = p - shape.center;
        float len = length(from);
        // At the exact centre there is no direction to divide out, so a fixed unit vector stands
        // in.
        Vec2 normal = len > 0 ? from * (1 / len) : Vec2{1, 0};
        return Distance{len - shape.radius, normal};
    });
}

// Works out the winding and the bounds first, then the distance in two steps: against the edges'
// lines inside, and against the edges themselves outside.
void paintPolygon(Painting& c, const SpriteShape& shape) {
    const std::vector<Vec2>& pts = shape.points;
    if (pts.size() < 3) {
        return;
    }
    float twiceArea = 0;
    Vec2 lo = pts[0], hi = pts[0];
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        // Sums to twice the signed area, positive for a counter-clockwise outline with y up. Zero
        // means the points enclose nothing, and the shape is skipped.
        twiceArea += a.x * b.y - b.x * a.y;
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, a.x), std::max(hi.y, a.y)};
    }
    if (twiceArea == 0) {
        return;
    }
    // Outward normals point right of each edge when the outline runs counter-clockwise.
    float outward = twiceArea > 0 ? 1.0f : -1.0f;
    paint(c, spanOf(c, lo, hi), shape.color, [&](Vec2 p) {
        Distance nearestLine{-INFINITY, {1, 0}};
        for (size_t i = 0; i < pts.size(); ++i) {
            Vec2 edge = pts[(i + 1) % pts.size()] - pts[i];
            float len = length(edge);
            // A repeated point makes an edge without direction, and dividing by its length would
            // spoil the normal.
            if (len == 0) {
                continue;
            }
            Vec2 normal = Vec2{edge.y, -edge.x} * (outward / len);
            Vec2 from = p - pts[i];
            float d = from.x * normal.x + from.y * normal.y;
            // Keeps the largest signed distance. One positive value is enough to put the point
            // outside; when none is, the largest is the one closest to 0 and so belongs to the
            // nearest edge.
            if (d > nearestLine.d) {
                nearestLine = {d, normal};
            }
        }
        if (nearestLine.d <= 0) {
            return nearestLine;
        }
        // Outside, the true distance is to the nearest point of the outline (round at corners).
        Distance nearest{INFINITY, {1, 0}};
        for (size_t i = 0; i < pts.size(); ++i) {
            Vec2 a = pts[i];
            Vec2 edge = pts[(i + 1) % pts.size()] - a;
            float lengthSquared = edge.x * edge.x + edge.y * edge.y;
            Vec2 from = p - a;
            // The position of the closest point along the edge, kept within its ends: 0 is the
            // start, 1 the end. Past an end the distance is measured to the corner, which rounds
            // it. An edge of no length counts as its start point.
            float t = lengthSquared > 0
                          ? Clamp01((from.x * edge.x + from.y * edge.y) / lengthSquared)
                          : 0.0f;
            Vec2 away = from - edge * t;
            float d = length(away);
            if (d < nearest.d) {
                // At distance 0 there is no direction to take from away, so the normal found in
                // the first pass is used.
                nearest = {d, d > 0 ? away * (1 / d) : nearestLine.normal};
            }
        }
        return nearest;
    });
}

// One coverage image for a whole text, in the font's pixels (top row first), tight around the ink.
struct InkBox {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;

    float At(int x, int y) const {
        // Outside the box the ink is 0, so Sample can read neighbours past the border and fade out
        // there.
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return coverage[static_cast<size_t>(y) * width + x] / 255.0f;
    }
    float Sample(float x, float y) const {
        // Whole coordinates are pixel centres. Rounding down matters below zero: x = -0.5 must
        // give x0 = -1 and fx = 0.5, half of column 0, where a plain cast would give x0 = 0.
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        float top = At(x0, y0) * (1 - fx) + At(x0 + 1, y0) * fx;
        float bottom = At(x0, y0 + 1) * (1 - fx) + At(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
};

// Places the glyphs along one baseline, tracking the bounds of their ink, then copies them into a
// box of exactly that size. Text without ink gives a box of width 0, which paintGlyphs tests for.
InkBox layOutInk(const Font& font, const std::vector<uint32_t>& codepoints, float pixelSize) {
    struct Placed {
        GlyphBitmap bitmap;
        int x, y;  // top-left in pixels, y down from the baseline
    };
    std::vector<Placed> placed;
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    float pen = 0;
    for (size_t i = 0; i < codepoints.size(); ++i) {
        GlyphBitmap bitmap = font.Rasterize(codepoints[i], pixelSize);
        // A character without ink, such as a space, adds no bitmap but still moves the pen below.
        if (bitmap.width > 0 && bitmap.height > 0) {
            // Only the glyph's place is rounded; the pen keeps its fraction, so rounding errors do
            // not add up along the text.
            int x = static_cast<int>(std::lround(pen)) + bitmap.left;
            int y = -bitmap.top;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x + bitmap.width);
            maxY = std::max(maxY, y + bitmap.height);
            // The bitmap is moved away here, so its size and offsets have to be read before this
            // line.
            placed.push_back({std::move(bitmap), x, y});
        }
        pen += font.Advance(codepoints[i], pixelSize);
        if (i + 1 < codepoints.size()) {
            pen += font.Kerning(codepoints[i], codepoints[i + 1], pixelSize);
        }
    }
    InkBox box;
    if (placed.empty()) {
        return box;
    }
    box.width = maxX - minX;
    box.height = maxY - minY;
    box.coverage.assign(static_cast<size_t>(box.width) * box.height, 0);
    for (const Placed& p : placed) {
        for (int row = 0; row < p.bitmap.height; ++row) {
            for (int col = 0; col < p.bitmap.width; ++col) {
                uint8_t& out = box.coverage[static_cast<size_t>(p.y - minY + row) * box.width +
                                            (p.x - minX + col)];
                // Where neighbouring glyphs overlap, the stronger coverage wins. Adding them could
                // pass 255 and wrap around in a byte.
                out = std::max(out,
                               p.bitmap.coverage[static_cast<size_t>(row) * p.bitmap.width + col]);
            }
        }
    }
    return box;
}

// The text's ink is centred on the shape's centre, so an icon glyph sits where it is placed
// whatever the font's side bearings and baseline are.
void paintGlyphs(Painting& c, const SpriteShape& shape) {
    std::shared_ptr<const Font> font = Font::Load(shape.font);
    if (font == nullptr || shape.size <= 0) {
        return;  // the font's loader has said why
    }
    // Rasterised at the finer of the two axes' scales and resampled to the other.
    float fontPixels = std::max(c.pixelsPerUnit.x, c.pixelsPerUnit.y);
    // The size is in native units, so it is multiplied by the scale: size 10 at 2 by 4 pixels a
    // unit is rasterised at 40 pixels, and toCanvas becomes (0.5, 1). At least one axis has the
    // factor 1.
    InkBox ink = layOutInk(*font, DecodeUtf8(shape.text), shape.size * fontPixels);
    if (ink.width == 0) {
        return;
    }
    Vec2 toCanvas{c.pixelsPerUnit.x / fontPixels, c.pixelsPerUnit.y / fontPixels};
    Vec2 sizeOnCanvas{static_cast<float>(ink.width) * toCanvas.x,
                      static_cast<float>(ink.height) * toCanvas.y};
    // Whole-pixel placement keeps the font's own anti-aliasing when no resampling is needed.
    float left = std::round(shape.center.x * c.pixelsPerUnit.x - sizeOnCanvas.x * 0.5f);
    // Measured down from the canvas's top edge, hence the flipped centre.
    float top =
        std::round((c.nativeHeight - shape.center.y) * c.pixelsPerUnit.y - sizeOnCanvas.y * 0.5f);
    // One extra pixel around the ink leaves room for resampled edges; the limits keep Over inside
    // the canvas.
    int x0 = std::max(0, static_cast<int>(left) - 1);
    int y0 = std::max(0, static_cast<int>(top) - 1);
    int x1 = std::min(c.width, static_cast<int>(std::ceil(left + sizeOnCanvas.x)) + 1);
    int y1 = std::min(c.height, static_cast<int>(std::ceil(top + sizeOnCanvas.y)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Goes back from a canvas pixel's centre to ink coordinates, where centres are whole
            // numbers, hence the last 0.5. With a factor of 1 and a whole left, this is exactly x
            // - left and Sample returns that ink pixel unblended.
            float gx = (static_cast<float>(x) + 0.5f - left) / toCanvas.x - 0.5f;
            float gy = (static_cast<float>(y) + 0.5f - top) / toCanvas.y - 0.5f;
            c.Over(x, y, shape.color, ink.Sample(gx, gy));
        }
    }
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Bilinear, weighting colours by their alpha so that transparent pixels add no dark fringe.
RgbaImage resamplePicture(const Sprite& sprite, int width, int height) {
    // Starts fully transparent, and is returned that way when the sprite's pixels do not match its
    // size.
    RgbaImage out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
    int pw = sprite.pixelWidth, ph = sprite.pixelHeight;
    // texel indexes without a check, so the buffer has to match the stated size exactly.
    if (pw <= 0 || ph <= 0 || sprite.pixels.size() != static_cast<size_t>(pw) * ph * 4) {
        Log::Error(Str("sprite \"", sprite.path, "\" has no pixels to draw (", pw, " x ", ph, ", ",
                       sprite.pixels.size(), " bytes)"));
        return out;
    }
    auto texel = [&](int x, int y, int channel) {
        return sprite.pixels[(static_cast<size_t>(y) * pw + x) * 4 + channel] / 255.0f;
    };
    for (int y = 0; y < height; ++y) {
        // Lines up pixel centres of the two images. Scaling 2 rows to 4 gives -0.25, 0.25, 0.75
        // and 1.25, and clamping turns the outer ones into 0 and 1, so edge rows repeat. As v is
        // not negative, the cast below rounds down.
        float v = std::clamp(
            (static_cast<float>(y) + 0.5f) * static_cast<float>(ph) / static_cast<float>(height) -
                0.5f,
            0.0f, static_cast<float>(ph - 1));
        int y0 = static_cast<int>(v), y1 = std::min(y0 + 1, ph - 1);
        float fy = v - static_cast<float>(y0);
        for (int x = 0; x < width; ++x) {
            float u = std::clamp((static_cast<float>(x) + 0.5f) * static_cast<float>(pw) /
                                         static_cast<float>(width) -
                                     0.5f,
                                 0.0f, static_cast<float>(pw - 1));
            int x0 = static_cast<int>(u), x1 = std::min(x0 + 1, pw - 1);
            float fx = u - static_cast<float>(x0);
            const int xs[] = {x0, x1, x0, x1};
            const int ys[] = {y0, y0, y1, y1};
            const float weights[] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            float sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // Opaque white and transparent black at equal weights give a colour sum of 0.5 and
                // an alpha of 0.5. The division below brings back full white at half alpha, where
                // a plain average would give grey.
                float a = texel(xs[k], ys[k], 3) * weights[k];
                for (int ch = 0; ch < 3; ++ch) {
                    sum[ch] += texel(xs[k], ys[k], ch) * a;
                }
                sum[3] += a;
            }
            uint8_t* p = &out.pixels[(static_cast<size_t>(y) * width + x) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                p[ch] = sum[3] > 0 ? toByte(sum[ch] / sum[3]) : 0;
            }
            p[3] = toByte(sum[3]);
        }
    }
    return out;
}

RgbaImage paintShapes(const Sprite& sprite, int width, int height) {
    Vec2 native = sprite.nativeSize;
    // Without a usable native size, one native unit is taken as one pixel, which avoids a division
    // by zero.
    if (!(native.x > 0 && native.y > 0)) {
        native = {static_cast<float>(width), static_cast<float>(height)};
    }
    Painting c;
    c.width = width;
    c.height = height;
    // The axes scale separately, so a target of another shape than the native canvas stretches the
    // shapes.
    c.pixelsPerUnit = {static_cast<float>(width) / native.x, static_cast<float>(height) / native.y};
    c.nativeHeight = native.y;
    c.premultiplied.assign(static_cast<size_t>(width) * height * 4, 0.0f);
    for (const SpriteShape& shape : sprite.shapes) {
        switch (shape.kind) {
            case SpriteShapeKind::RoundedRect:
                paintRoundedRect(c, shape);
                break;
            case SpriteShapeKind::Circle:
                paintCircle(c, shape);
                break;
            case SpriteShapeKind::Polygon:
                paintPolygon(c, shape);
                break;
            case SpriteShapeKind::Glyph:
                paintGlyphs(c, shape);
                break;
        }
    }
    RgbaImage out{width, height, std::vector<uint8_t>(c.premultiplied.size())};
    for (size_t i = 0; i < c.premultiplied.size(); i += 4) {
        float a = c.premultiplied[i + 3];
        for (size_t ch = 0; ch < 3; ++ch) {
            // Undoes the premultiplication. A pixel with alpha 0 has no colour to recover and
            // becomes transparent black.
            out.pixels[i + ch] = a > 0 ? toByte(c.premultiplied[i + ch] / a) : 0;
        }
        out.pixels[i + 3] = toByte(a);
    }
    return out;
}

}  // namespace

// A size of 0 or less gives an empty image, and the painters below can then divide by width and
// height.
RgbaImage RasterizeSprite(const Sprite& sprite, int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    if (sprite.source == Sprite::Source::Picture) {
        return resamplePicture(sprite, width, height);
    }
    return paintShapes(sprite, width, height);
}

}  // namespace engine
