// Sprites drawn on the CPU: shapes with soft edges, painted in order with straight alpha, the
// native canvas (y up) flipped into image rows (top first), pictures resampled, glyphs centred.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"
#include "engine/ui/sprite_raster.h"
#include "support/engine_test.h"

namespace {

using engine::Color;
using engine::RgbaImage;
using engine::Sprite;
using engine::SpriteShape;
using engine::SpriteShapeKind;
using engine::UiRect;
using engine::Vec2;

// Checks the CPU rasterizer by building small sprites in code, drawing them at a chosen pixel size
// and measuring the resulting RGBA bytes. Small builders fill one shape each and are wrapped into
// a sprite with a canvas size, while the readers turn an image into areas, centres and single
// pixels. Shape coordinates are canvas units with y up, whereas image rows count from the top, so
// expected rows are flipped and scaled by the ratio of image to canvas. Failures that should be
// reported are counted in the fixture's log.
constexpr float kPi = 3.14159265f;

// Holds ints rather than bytes, so that differences can be taken with EXPECT_NEAR and printed as
// numbers.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Rows are stored one after another, four bytes a pixel: in a 32-wide image (1, 2) starts at byte
// (2 * 32 + 1) * 4 = 260. There is no bounds check, so x and y must lie inside the image.
Rgba at(const RgbaImage& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Summed opacity in pixels: the painted area when the colour is opaque.
float inkArea(const RgbaImage& image) {
    float sum = 0;
    // Starts at the first alpha byte. A half covered pixel adds about a half, which lets soft
    // edges sum to the true area.
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        sum += image.pixels[i] / 255.0f;
    }
    return sum;
}

// Opacity-weighted centre of the ink, in pixels from the top-left corner.
Vec2 inkCentre(const RgbaImage& image) {
    float sum = 0, x = 0, y = 0;
    for (int row = 0; row < image.height; ++row) {
        for (int col = 0; col < image.width; ++col) {
            float a = static_cast<float>(at(image, col, row).a);
            sum += a;
            // The half moves from a pixel's corner to its centre: a lone opaque pixel in column 0
            // has its ink centred at 0.5.
            x += a * (static_cast<float>(col) + 0.5f);
            y += a * (static_cast<float>(row) + 0.5f);
        }
    }
    // An image without ink would divide by zero; (-1, -1) lies outside the image, so comparisons
    // with an expected centre fail.
    return sum > 0 ? Vec2{x / sum, y / sum} : Vec2{-1, -1};
}

// Counts pixels that are neither clear nor full. With an opaque colour these are the partly
// covered ones along the edges.
int softEdgePixels(const RgbaImage& image) {
    int count = 0;
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        count += image.pixels[i] > 0 && image.pixels[i] < 255;
    }
    return count;
}

// The default colour is opaque, so the alpha of a pixel reads directly as its coverage.
SpriteShape circle(Vec2 center, float radius, Color color = {1, 0, 0, 1}) {
    SpriteShape s;
    s.kind = SpriteShapeKind::Circle;
    s.center = center;
    s.radius = radius;
    s.color = color;
    return s;
}

// The rect is given by its min and max corners in canvas units. A radius of 0 keeps the corners
// sharp, and one beyond half the shorter side is expected to act as that half.
SpriteShape roundedRect(UiRect rect, float radius, Color color = {1, 0, 0, 1}) {
    SpriteShape s;
    s.kind = SpriteShapeKind::RoundedRect;
    s.rect = rect;
    s.radius = radius;
    s.color = color;
    return s;
}

SpriteShape polygon(std::vector<Vec2> points, Color color = {1, 0, 0, 1}) {
    SpriteShape s;
    s.kind = SpriteShapeKind::Polygon;
    s.points = std::move(points);
    s.color = color;
    return s;
}

// The size is in canvas units and scales with the image. The ink is always blue, which the
// centring test relies on when it checks colours.
SpriteShape glyph(std::string text, Vec2 center, float size, std::string font = "") {
    SpriteShape s;
    s.kind = SpriteShapeKind::Glyph;
    s.text = std::move(text);
    s.center = center;
    s.size = size;
    s.font = std::move(font);
    s.color = {0, 0, 1, 1};
    return s;
}

// The size given here is the canvas the shapes are placed on; the pixel size is chosen separately
// when drawing, and a different aspect ratio stretches the shapes.
Sprite shapes(Vec2 size, std::vector<SpriteShape> list) {
    Sprite sprite;
    sprite.source = Sprite::Source::Shapes;
    sprite.nativeSize = size;
    sprite.shapes = std::move(list);
    return sprite;
}

// Pixels are RGBA bytes with the top row first. Their number is not checked against width and
// height, which lets a test build a picture that lacks its bytes.
Sprite picture(int width, int height, std::vector<uint8_t> pixels) {
    Sprite sprite;
    sprite.source = Sprite::Source::Picture;
    sprite.pixelWidth = width;
    sprite.pixelHeight = height;
    sprite.nativeSize = {static_cast<float>(width), static_cast<float>(height)};
    sprite.pixels = std::move(pixels);
    return sprite;
}

class SpriteRasterTest : public testing_support::EngineTest {};

// Painted areas match the shapes' true areas, also when the canvas is stretched unevenly (the
// soft edge must be measured in pixels along each axis, or stretched shapes grow or shrink).
TEST_F(SpriteRasterTest, ShapesCoverTheirTrueArea) {
    struct Case {
        const char* name;
        SpriteShape shape;
        int width, height;
        float area;  // in pixels
    };
    // Each corner loses a square of side 10 less a quarter circle, so the four together lose (4 -
    // pi) * 100, about 86 of the 1024 pixels.
    const float cornersCut = (4 - kPi) * 10 * 10;
    // Areas are taken after stretching. On 64 x 16 pixels the circle's radius of 14 becomes 28
    // across and 7 down, giving pi * 28 * 7. The capsule's radius is held to half its height, 8,
    // which leaves a 16 x 16 middle and two half circles.
    const Case cases[] = {
        {"circle", circle({16, 16}, 14), 32, 32, kPi * 14 * 14},
        {"circle stretched into an ellipse", circle({16, 16}, 14), 64, 16, kPi * 28 * 7},
        {"circle at twice the size", circle({16, 16}, 14), 64, 64, kPi * 28 * 28},
        {"rounded rect", roundedRect({{0, 0}, {32, 32}}, 10), 32, 32, 32 * 32 - cornersCut},
        {"sharp rect off the pixel grid", roundedRect({{4.5f, 4.5f}, {28.5f, 20.5f}}, 0), 32, 32,
         24 * 16},
        {"radius beyond the half size is a capsule", roundedRect({{0, 8}, {32, 24}}, 50), 32, 32,
         16 * 16 + kPi * 8 * 8},
        {"triangle", polygon({{2, 2}, {30, 2}, {16, 30}}), 32, 32, 28 * 28 / 2.0f},
        {"triangle stretched", polygon({{2, 2}, {30, 2}, {16, 30}}), 16, 64, 14 * 56 / 2.0f},
    };
    for (const Case& c : cases) {
        RgbaImage image = engine::RasterizeSprite(shapes({32, 32}, {c.shape}), c.width, c.height);
        ASSERT_EQ(image.width, c.width) << c.name;
        ASSERT_EQ(image.height, c.height) << c.name;
        EXPECT_NEAR(inkArea(image), c.area, c.area * 0.01f) << c.name;
        // Holds for the sharp rect too because its sides lie at half units; on whole pixels it
        // would have no soft edge.
        EXPECT_GT(softEdgePixels(image), 0) << c.name << ": edges are not anti-aliased";
    }
}

// A circle of radius 13.5 on a 32-unit canvas drawn into 64 x 16 (or 16 x 64) pixels: the
// probed pixel's centre lies a quarter pixel inside the squeezed edge, so it is three quarters
// covered; a soft edge measured in the wrong axis's pixels comes out sharp or blurred there.
TEST_F(SpriteRasterTest, SoftEdgesAreAPixelWideOnStretchedCanvases) {
    struct Case {
        int width, height;
        int x, y;
    };
    // In 64 x 16 the radius is 6.75 pixels down, so the top edge lies at 8 - 6.75 = 1.25 and the
    // centre of row 1 at 1.5. The second case is the same with the axes swapped.
    const Case cases[] = {{64, 16, 32, 1}, {16, 64, 1, 32}};
    for (const Case& c : cases) {
        RgbaImage image =
            engine::RasterizeSprite(shapes({32, 32}, {circle({16, 16}, 13.5f)}), c.width, c.height);
        // Three quarters of 255 is about 191; the tolerance of 8 leaves room for how coverage is
        // estimated.
        EXPECT_NEAR(at(image, c.x, c.y).a, 191, 8) << c.width << " x " << c.height;
    }
}

TEST_F(SpriteRasterTest, InsideIsOpaqueAndOutsideTransparent) {
    struct Probe {
        int x, y;
        int alpha;
    };
    struct Case {
        const char* name;
        SpriteShape shape;
        std::vector<Probe> probes;
    };
    // Probes stay at least half a pixel away from an edge, so exact alphas can be asked for. The
    // triangle shows the flip: row 28 is native y 3.5, where it spans x 2.75 to 29.25 and pixel 3
    // is full; row 4 is y 27.5, where it spans only 14.75 to 17.25.
    const Case cases[] = {
        {"circle: centre and corners",
         circle({16, 16}, 14),
         {{16, 16, 255}, {0, 0, 0}, {31, 0, 0}, {0, 31, 0}, {31, 31, 0}}},
        // Corner pixel (1, 1) has its centre 12 units from the corner arc's centre (10, 10).
        {"rounded rect: corners cut, edges full",
         roundedRect({{0, 0}, {32, 32}}, 10),
         {{1, 1, 0}, {30, 30, 0}, {16, 0, 255}, {0, 16, 255}, {31, 16, 255}, {16, 16, 255}}},
        {"sharp rect keeps its corners", roundedRect({{0, 0}, {32, 32}}, 0), {{0, 0, 255}}},
        {"triangle: tip up (y flipped)",
         polygon({{2, 2}, {30, 2}, {16, 30}}),
         {{16, 4, 255}, {16, 28, 255}, {3, 4, 0}, {3, 28, 255}}},
    };
    for (const Case& c : cases) {
        RgbaImage image = engine::RasterizeSprite(shapes({32, 32}, {c.shape}), 32, 32);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(at(image, p.x, p.y).a, p.alpha) << c.name << " at " << p.x << ", " << p.y;
        }
    }
}

TEST_F(SpriteRasterTest, PolygonWindingDoesNotMatter) {
    std::vector<Vec2> outline = {{4, 2}, {28, 6}, {30, 26}, {10, 30}, {2, 14}};
    std::vector<Vec2> reversed(outline.rbegin(), outline.rend());
    RgbaImage ccw = engine::RasterizeSprite(shapes({32, 32}, {polygon(outline)}), 40, 24);
    RgbaImage cw = engine::RasterizeSprite(shapes({32, 32}, {polygon(reversed)}), 40, 24);
    // Two empty images would also be equal, so ink is required before the bytes are compared.
    EXPECT_GT(inkArea(ccw), 100);
    EXPECT_EQ(ccw.pixels, cw.pixels);
}

TEST_F(SpriteRasterTest, NativeBottomLandsInTheLastRows) {
    RgbaImage image =
        engine::RasterizeSprite(shapes({32, 32}, {roundedRect({{0, 0}, {32, 8}}, 0)}), 32, 32);
    for (int row = 0; row < 32; ++row) {
        // Native y 0 to 8 is the bottom quarter of the canvas, which is rows 24 to 31 of the
        // image.
        EXPECT_EQ(at(image, 16, row).a, row >= 24 ? 255 : 0) << "row " << row;
    }
}

// Straight alpha out, "over" in between: half blue over half red is a third red, two thirds
// blue, three quarters opaque; painting in premultiplied terms and forgetting to divide gives
// darker colours, and painting the list backwards swaps the mix.
TEST_F(SpriteRasterTest, LaterShapesGoOverEarlierOnesWithStraightAlpha) {
    struct Case {
        const char* name;
        Color under, over;
        Rgba expected;
    };
    // Half over half, worked through: alpha is 0.5 + 0.5 * 0.5 = 0.75, or 191. Red keeps 0.25 and
    // blue 0.5 of premultiplied colour; divided by 0.75 they become 85 and 170.
    const Case cases[] = {
        {"half blue over opaque red", {1, 0, 0, 1}, {0, 0, 1, 0.5f}, {128, 0, 128, 255}},
        {"half blue over half red", {1, 0, 0, 0.5f}, {0, 0, 1, 0.5f}, {85, 0, 170, 191}},
        {"opaque green hides red", {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 255, 0, 255}},
        {"nothing over white stays white", {1, 1, 1, 1}, {0, 0, 0, 0}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        // The circle of radius 6 covers the centre pixel but not the corner, so one image shows
        // both the blend and the lower shape alone.
        Sprite sprite = shapes(
            {16, 16}, {roundedRect({{0, 0}, {16, 16}}, 0, c.under), circle({8, 8}, 6, c.over)});
        RgbaImage image = engine::RasterizeSprite(sprite, 16, 16);
        Rgba centre = at(image, 8, 8);
        EXPECT_NEAR(centre.r, c.expected.r, 1) << c.name << " " << centre;
        EXPECT_NEAR(centre.g, c.expected.g, 1) << c.name << " " << centre;
        EXPECT_NEAR(centre.b, c.expected.b, 1) << c.name << " " << centre;
        EXPECT_NEAR(centre.a, c.expected.a, 1) << c.name << " " << centre;
        // Rounds halves up, so 0.5 becomes 128 and not 127. The corner is compared exactly, which
        // holds the rasterizer to the same rounding, while the blended centre may be off by one.
        auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
        EXPECT_EQ(at(image, 0, 0),
                  (Rgba{byte(c.under.r), byte(c.under.g), byte(c.under.b), byte(c.under.a)}))
            << c.name << ": the corner shows only the shape below";
    }
}

TEST_F(SpriteRasterTest, PictureResamplingKeepsCornerColoursAndHasNoDarkFringe) {
    // Top row red, green; bottom row blue, white.
    Sprite four =
        picture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    RgbaImage big = engine::RasterizeSprite(four, 8, 8);
    // The first pixel's centre maps to 0.125 in the source, before the first texel's centre at
    // 0.5, so no neighbour may mix into the corner colours.
    EXPECT_EQ(at(big, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(big, 7, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(big, 0, 7), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(at(big, 7, 7), (Rgba{255, 255, 255, 255}));
    // Pixel 4 maps to 4.5 / 4 = 1.125, between the red centre at 0.5 and the green one at 1.5.
    // Linear blending gives about 0.375 red and 0.625 green, both well above 64, and row 0 is
    // still too high for any blue.
    Rgba middleOfTop = at(big, 4, 0);
    EXPECT_GT(middleOfTop.r, 64);
    EXPECT_GT(middleOfTop.g, 64);
    EXPECT_EQ(middleOfTop.b, 0);

    RgbaImage same = engine::RasterizeSprite(four, 2, 2);
    // Drawn at its own size, a picture must come back byte for byte.
    EXPECT_EQ(same.pixels, four.pixels);

    // White next to fully transparent black: the blend between fades out but stays white.
    Sprite fading = picture(2, 1, {255, 255, 255, 255, 0, 0, 0, 0});
    RgbaImage wide = engine::RasterizeSprite(fading, 8, 1);
    Rgba between = at(wide, 4, 0);
    EXPECT_GT(between.a, 0);
    EXPECT_LT(between.a, 255);
    // Averaging the colour bytes without regard to alpha would pull red down towards the black of
    // the clear pixel, the dark fringe the test is named for.
    EXPECT_EQ(between.r, 255);
}

// The text's ink is centred on the shape's centre, at the canvas's scale, y flipped.
TEST_F(SpriteRasterTest, GlyphInkSitsOnItsCentre) {
    struct Case {
        const char* text;
        Vec2 center;
        int size;  // pixels of a 64 x 64 canvas
        Vec2 expected;
    };
    // Expected rows are flipped first and then scaled: y 48 on the 64-unit canvas becomes 64 - 48
    // = 16, and in an image of 128 pixels both coordinates double to 32.
    const Case cases[] = {
        {"★", {32, 32}, 64, {32, 32}},
        {"★", {16, 48}, 64, {16, 16}},
        {"★", {16, 48}, 128, {32, 32}},
        {"AB", {32, 20}, 64, {32, 44}},
    };
    for (const Case& c : cases) {
        Sprite sprite = shapes({64, 64}, {glyph(c.text, c.center, 24)});
        RgbaImage image = engine::RasterizeSprite(sprite, c.size, c.size);
        Vec2 centre = inkCentre(image);
        // Three canvas units, converted to pixels of this image, so the larger drawing is held to
        // the same relative precision.
        float slack = 3.0f * static_cast<float>(c.size) / 64;
        EXPECT_NEAR(centre.x, c.expected.x, slack) << c.text << " at " << c.center.x;
        EXPECT_NEAR(centre.y, c.expected.y, slack) << c.text << " at " << c.center.y;
        EXPECT_GT(inkArea(image), 20) << c.text;
        for (int row = 0; row < image.height; ++row) {
            for (int col = 0; col < image.width; ++col) {
                Rgba p = at(image, col, row);
                // Clear pixels may hold any colour. Soft ones must still be full blue, as straight
                // alpha keeps the fade out of the colour bytes.
                if (p.a > 0) {
                    ASSERT_EQ(p, (Rgba{0, 0, 255, p.a})) << c.text << ": ink is the shape's colour";
                }
            }
        }
    }
}

TEST_F(SpriteRasterTest, GlyphPenAdvancesBetweenCharacters) {
    auto inkWidth = [](const RgbaImage& image) {
        // These starting values make an image without ink give a negative width. The threshold of
        // 128 keeps faint edge pixels from widening the result.
        int first = image.width, last = -1;
        for (int row = 0; row < image.height; ++row) {
            for (int col = 0; col < image.width; ++col) {
                if (at(image, col, row).a > 128) {
                    first = std::min(first, col);
                    last = std::max(last, col);
                }
            }
        }
        return last - first + 1;
    };
    int one =
        inkWidth(engine::RasterizeSprite(shapes({64, 32}, {glyph("H", {32, 16}, 20)}), 64, 32));
    int three =
        inkWidth(engine::RasterizeSprite(shapes({64, 32}, {glyph("HHH", {32, 16}, 20)}), 64, 32));
    // Needed for the next check to mean anything: without ink both widths would be -64, and -64 is
    // greater than 3 * -64.
    EXPECT_GT(one, 5);
    // Three letters with gaps between them are wider than three times the ink of one; a pen that
    // stood still would give the width of a single letter.
    EXPECT_GT(three, 3 * one);
}

TEST_F(SpriteRasterTest, MissingFontLeavesTheGlyphOutWithAnError) {
    Sprite sprite =
        shapes({32, 32}, {circle({8, 8}, 4), glyph("A", {16, 16}, 20, "Fonts/Missing")});
    RgbaImage image = engine::RasterizeSprite(sprite, 32, 32);
    // The circle's centre at native (8, 8) lands at row 32 - 8 = 24.
    EXPECT_EQ(at(image, 8, 24).a, 255) << "the other shapes are still drawn";
    EXPECT_EQ(at(image, 16, 16).a, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Fonts/Missing"), 1);
}

TEST_F(SpriteRasterTest, EmptyRequestsGiveEmptyImages) {
    Sprite sprite = shapes({32, 32}, {circle({16, 16}, 8)});
    EXPECT_TRUE(engine::RasterizeSprite(sprite, 0, 8).pixels.empty());
    EXPECT_TRUE(engine::RasterizeSprite(sprite, 8, -1).pixels.empty());
    // Claims 4 x 4 pixels but brings no bytes. The result must still have the requested size,
    // fully clear, and the error must be logged once.
    Sprite broken = picture(4, 4, {});
    RgbaImage image = engine::RasterizeSprite(broken, 4, 4);
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(4 * 4 * 4, 0));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no pixels"), 1);
}

}  // namespace
