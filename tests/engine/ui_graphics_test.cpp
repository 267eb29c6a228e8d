// UI graphics: text measured with the real font, images and their fill, sprites (descriptions and
// pictures) and their checks, and the draw list the renderer reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/json/json.h"
#include "engine/runtime/validate.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"
#include "support/ui_driver.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace {

using engine::Object;
using engine::UiRect;
using engine::Vec2;
using testing::HasSubstr;
using testing_support::ui::MakeCanvas;
using testing_support::ui::MakeRect;

// Runs the UI graphics code on real objects and compares the results with numbers worked out by
// hand. The fixture gives each test a fresh canvas. Tests hang texts, images and textures under
// it, then either ask a component for its measurements or call CollectDrawList and inspect the
// items it returns. Sprite tests write small JSON or PNG assets first and load them by path
// without an extension, so parsing, caching and error reporting run as they do for real content.
// The expected pixel positions rest on a 1080x1920 reference screen with y pointing up.
class UiGraphicsTest : public testing_support::EngineTest {
protected:
    // The order matters: the UI is installed before the base fixture sets up, and the canvas is
    // created last because it is an object in the world that the base fixture prepares.
    void SetUp() override {
        engine::Ui::Install();
        EngineTest::SetUp();
        canvas_ = &MakeCanvas();
    }
    Object& Canvas() { return *canvas_; }
    // The default box is 2000 wide, far wider than the short strings used here, so line counts
    // come from newlines unless a test narrows the rectangle. Each call adds another object to the
    // canvas, so texts made for comparison do not replace one another.
    engine::Text& MakeText(const std::string& content, float size, Vec2 box = {2000, 400}) {
        auto* text = MakeRect("Text", Canvas(), {}, box).AddComponent<engine::Text>();
        text->text = content;
        text->fontSize = size;
        return *text;
    }

private:
    // A plain pointer that SetUp refreshes for every test; the fixture does not delete the object
    // through it.
    Object* canvas_ = nullptr;
};

TEST_F(UiGraphicsTest, TextIsMeasuredWithTheRealFont) {
    std::shared_ptr<const engine::Font> font = engine::Font::Load("");
    // Stops the test here if no font could be loaded, since every later line dereferences the
    // pointer.
    ASSERT_NE(font, nullptr) << "DejaVu Sans (fonts-dejavu-core) is needed";
    // DejaVu Sans: 1901 units above the baseline, 483 below, 2048 to the em.
    EXPECT_NEAR(font->LineHeight(100), 100.0 * (1901 + 483) / 2048, 1e-3);
    EXPECT_LT(font->Advance('i', 40), font->Advance('W', 40));

    struct Case {
        const char* text;
        float size;
        int lines;
    };
    // A trailing newline opens a second, empty line, so "Victory\n" counts as 2, while the empty
    // string has no line at all and a height of 0.
    const Case cases[] = {{"Level 1", 40, 1}, {"Level 1\nBoss", 40, 2}, {"a\nb\nc", 40, 3},
                          {"a\nb\nc", 80, 3}, {"Victory\n", 40, 2},     {"", 40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Text& text = MakeText(c.text, c.size);
        EXPECT_NEAR(text.PreferredHeight(), font->LineHeight(c.size) * c.lines, 1e-3);
    }
    EXPECT_GT(MakeText("iii", 40).PreferredWidth(), 0);
    EXPECT_LT(MakeText("iii", 40).PreferredWidth(), MakeText("WWW", 40).PreferredWidth());
    // Width grows linearly with the font size, so doubling 40 to 80 doubles the width, within a
    // small tolerance for rounding.
    EXPECT_NEAR(MakeText("Go", 80).PreferredWidth(), 2 * MakeText("Go", 40).PreferredWidth(), 1e-3);

    engine::Text& spaced = MakeText("a\nb", 40);
    spaced.lineSpacing = 1.5f;
    // Spacing scales the step between lines and not the last line's own height: two lines at 1.5
    // take 1.5 + 1 = 2.5 line heights, not 3.
    EXPECT_NEAR(spaced.PreferredHeight(), font->LineHeight(40) * 2.5, 1e-3);
}

TEST_F(UiGraphicsTest, TextWrapsAtItsWidthBetweenWordsOrInsideLongOnes) {
    engine::Text& text = MakeText("ring ring ring ring", 40);
    float oneLine = text.PreferredHeight();
    float wide = text.PreferredWidth();
    auto* rect = text.Owner().GetComponent<engine::RectTransform>();
    // Two of the four words and their space take just under half the full width and three take
    // nearly three quarters, so a limit of 0.6 gives exactly two lines.
    rect->SetWidth(wide * 0.6f);
    EXPECT_NEAR(text.PreferredHeight(), 2 * oneLine, 1e-3);
    EXPECT_FLOAT_EQ(text.PreferredWidth(), wide);  // the preferred width never wraps
    // The layout is asked for at the same width as the rectangle, so these are the two lines
    // measured above; none may stick out past the limit.
    for (const engine::TextLine& line : text.LayoutAt(wide * 0.6f).lines) {
        EXPECT_LE(line.width, wide * 0.6f);
    }
    // With wrapping off, the narrow rectangle no longer matters and the height falls back to one
    // line.
    text.wrap = false;
    EXPECT_NEAR(text.PreferredHeight(), oneLine, 1e-3);

    text.wrap = true;
    text.text = "Supercalifragilistic";
    // The box fits the first 8 letters, with one extra unit so that rounding cannot push the
    // eighth onto the next line. The word has no space to break at, so it must be split inside.
    rect->SetWidth(MakeText("Supercal", 40).PreferredWidth() + 1);
    const engine::TextLayout& broken = text.LayoutAt(rect->Size().x);
    ASSERT_GE(broken.lines.size(), 2u);
    EXPECT_EQ(broken.lines[0].count, 8u);
    EXPECT_EQ(broken.glyphs[8].codepoint, static_cast<uint32_t>('i'));
    // Glyph positions start again at 0 on each line, while the glyph array itself runs on across
    // lines: index 8 is the first glyph of line two.
    EXPECT_EQ(broken.glyphs[8].x, 0);
}

TEST_F(UiGraphicsTest, Utf8IsDecodedAndBrokenBytesAreReplaced) {
    // Covers sequences of one, two, three and four bytes in a single string.
    EXPECT_THAT(engine::DecodeUtf8("A\xC3\xA9\xE2\x98\x85\xF0\x9F\x92\x8E"),
                testing::ElementsAre('A', 0xE9, 0x2605, 0x1F48E));
    // The literal is split after \xFF because a hex escape would otherwise take the following b as
    // another digit. The cut-off three-byte sequence at the end yields one U+FFFD for each of its
    // two bytes, and the valid b between the errors survives.
    EXPECT_THAT(engine::DecodeUtf8("a\xFF"
                                   "b\xE2\x98"),
                testing::ElementsAre('a', 0xFFFD, 'b', 0xFFFD, 0xFFFD));
}

TEST_F(UiGraphicsTest, FillAmountStaysWithinZeroAndOne) {
    auto* bar = MakeRect("Bar", Canvas(), {}, {400, 40}).AddComponent<engine::Image>();
    // Plain assignment already clamps, so a read straight afterwards gives the limited value;
    // there is no separate update step.
    bar->fillAmount = 1.5f;
    EXPECT_EQ(bar->fillAmount, 1.0f);
    bar->fillAmount = -0.5f;
    EXPECT_EQ(bar->fillAmount, 0.0f);
    // Reading and writing back starts from the clamped 0, not from the -0.5 assigned before, which
    // is why the result is 0.25.
    bar->fillAmount = bar->fillAmount + 0.25f;
    EXPECT_EQ(bar->fillAmount, 0.25f);

    // The same limit has to hold for values that arrive from a file: the 2 written here must come
    // out as 1.
    WriteAsset("Resources/Prefabs/Bar.json",
               R"({"name": "Bar", "components": [{"type": "RectTransform"},
                   {"type": "Image", "fillMethod": "Horizontal", "fillAmount": 2}]})");
    const Object* prototype = engine::Resources::LoadTemplate("Prefabs/Bar");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetComponent<engine::Image>()->fillAmount, 1.0f);
}

TEST_F(UiGraphicsTest, DrawListFillsFromTheChosenEdgeOrAngle) {
    auto* bar = MakeRect("Bar", Canvas(), {}, {400, 40}).AddComponent<engine::Image>();
    bar->fillMethod = engine::FillMethod::Horizontal;
    // For a horizontal fill, origin 1 is the right edge. A quarter of 400 units is 100, so the
    // visible part runs from 200 - 100 = 100 to 200.
    bar->fillOrigin = 1;
    bar->fillAmount = 0.25f;
    std::vector<engine::UiDrawItem> items = engine::Ui::CollectDrawList();
    ASSERT_EQ(items.size(), 1u);
    // The draw item carries the rectangle twice: in screen pixels, centred on (540, 960), and in
    // the image's own units around its pivot. The fill is expressed in the second.
    EXPECT_EQ(items[0].rect, (UiRect{{340, 940}, {740, 980}}));
    EXPECT_EQ(items[0].local, (UiRect{{-200, -20}, {200, 20}}));
    // The right quarter, in the bar's own units.
    EXPECT_EQ(items[0].fill.visible, (UiRect{{100, -20}, {200, 20}}));

    bar->fillMethod = engine::FillMethod::Radial;
    bar->fillOrigin = 2;
    bar->fillClockwise = true;
    items = engine::Ui::CollectDrawList();
    // Angles are in degrees and a clockwise sweep is negative. Origin 2 starts at 90, straight up,
    // and the amount of 0.25 left from above gives 0.25 * 360 = 90 degrees of sweep.
    EXPECT_EQ(items[0].fill.startDegrees, 90);
    EXPECT_EQ(items[0].fill.sweepDegrees, -90);
}

TEST_F(UiGraphicsTest, DrawListIsBackToFrontWithWhatTheRendererNeeds) {
    engine::Screen::SetSize(540, 960);  // half the reference: everything at half size
    Object& back = MakeRect("Back", Canvas(), {}, {1080, 1920});
    back.AddComponent<engine::Image>()->color = {0, 0, 1, 1};
    back.GetComponent<engine::Image>()->material.shader = "UI/ImageGreyShader";
    Object& label = MakeRect("Label", back, {0, 0}, {600, 200});
    auto* text = label.AddComponent<engine::Text>();
    text->text = "Hi there";
    text->alignment = engine::Alignment::Center;
    Object& preview = MakeRect("Preview", back, {}, {200, 200});
    auto* shown = preview.AddComponent<engine::TextureImage>();
    shown->texture = std::make_shared<engine::RenderTarget>(engine::RenderTargetDesc{}, "Units");
    Object& popup = MakeCanvas("Popup", 3);
    MakeRect("Dialog", popup, {}, {100, 100}).AddComponent<engine::Image>();
    // Preview is a child of Back, but a canvas of its own with an overriding order of 5 lifts it
    // above Popup, which was made with 3. Without the override it would be drawn together with
    // Back and Label, before Dialog.
    auto* raised = preview.AddComponent<engine::Canvas>();
    raised->overrideSorting = true;
    raised->sortingOrder = 5;

    std::vector<engine::UiDrawItem> items = engine::Ui::CollectDrawList();
    // One item for each graphic: Back, Label, Dialog and Preview. The canvases themselves add
    // nothing.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].object, &back);
    EXPECT_EQ(items[0].material.shader, "UI/ImageGreyShader");
    EXPECT_EQ(items[0].rect, (UiRect{{0, 0}, {540, 960}}));
    EXPECT_EQ(items[1].object, &label);
    EXPECT_EQ(items[2].object->Name(), "Dialog");
    EXPECT_EQ(items[3].object, &preview);
    EXPECT_EQ(items[3].kind, engine::UiDrawKind::Texture);
    EXPECT_EQ(items[3].texture, shown->texture);
    EXPECT_EQ(items[3].sortingOrder, 5);

    const engine::UiDrawItem& words = items[1];
    EXPECT_EQ(words.kind, engine::UiDrawKind::Text);
    ASSERT_NE(words.font, nullptr);
    // Glyphs are sized for the real screen: the scale factor is 540 / 1080 = 0.5, so the font size
    // is halved as well.
    EXPECT_FLOAT_EQ(words.pixelSize, text->fontSize / 2);
    ASSERT_EQ(words.glyphs.size(), 7u);  // the space draws nothing
    // Centred: the line is as far from the left edge as from the right, and the baseline sits
    // where the text's box (one line high, in the middle) puts it.
    float lineWidth = text->PreferredWidth() / 2;
    // The label is centred on the 540x960 screen, so its middle is (270, 480); the first pen
    // position lies half a line's width to the left of that.
    EXPECT_NEAR(words.glyphs.front().pen.x, 270 - lineWidth / 2, 1e-2);
    float lineHeight = words.font->LineHeight(words.pixelSize);
    EXPECT_NEAR(words.glyphs.front().pen.y,
                480 + lineHeight / 2 - words.font->Ascent(words.pixelSize), 1e-2);
    EXPECT_FALSE(words.font->Rasterize('H', words.pixelSize).coverage.empty());
}

TEST_F(UiGraphicsTest, SpriteDescriptionsGiveShapesAndANativeSize) {
    // Mixes both colour notations, hex text and a list of numbers, and leaves the colour out of
    // two shapes, so it also shows which keys may be absent.
    WriteAsset("Resources/Sprites/UI/Button.sprite.json", R"({
      "size": [240, 96], "border": [24, 24, 24, 24],
      "shapes": [
        {"type": "roundedRect", "rect": [0, 0, 240, 96], "radius": 24, "color": "#FFB000"},
        {"type": "circle", "center": [40, 48], "radius": 20},
        {"type": "polygon", "points": [[0, 0], [10, 0], [5, 10]], "color": [0, 0, 0, 0.5]},
        {"type": "glyph", "text": "★", "center": [200, 48], "size": 40}
      ]})");
    std::shared_ptr<const engine::Sprite> sprite = engine::Sprites::Load("Sprites/UI/Button");
    ASSERT_NE(sprite, nullptr);
    // Compares pointers, not contents: a second load has to return the very same sprite object.
    EXPECT_EQ(sprite, engine::Sprites::Load("Sprites/UI/Button"));  // cached
    EXPECT_EQ(sprite->nativeSize, Vec2(240, 96));
    ASSERT_EQ(sprite->shapes.size(), 4u);
    EXPECT_EQ(sprite->shapes[0].kind, engine::SpriteShapeKind::RoundedRect);
    // The green byte B0 is 176, and colours are stored as fractions of 255.
    EXPECT_NEAR(sprite->shapes[0].color.g, 176.0 / 255, 1e-6);
    EXPECT_EQ(sprite->shapes[3].text, "★");

    // Sliced: corners keep their size, the middle stretches.
    UiRect wide{{100, 100}, {580, 196}};
    // The target is 480x96 and the borders are 24. A point 12 from the left stays 12 from the
    // left, and x = 228, which is 12 from the right edge at 240, lands at 580 - 12 = 568. The
    // middle stretches: x = 120 is halfway between 24 and 216, so it maps halfway between 124 and
    // 556, which is 340.
    EXPECT_EQ(sprite->MapPoint({12, 12}, wide), Vec2(112, 112));
    EXPECT_EQ(sprite->MapPoint({228, 84}, wide), Vec2(568, 184));
    EXPECT_EQ(sprite->MapPoint({120, 48}, wide), Vec2(340, 148));

    Object& play = MakeRect("Play", Canvas(), {}, {10, 10});
    auto* image = play.AddComponent<engine::Image>();
    image->sprite = "Sprites/UI/Button";
    // Replaces the 10x10 size with the sprite's own; the path has to be set first because the size
    // comes from that sprite.
    image->SetNativeSize();
    EXPECT_EQ(play.GetComponent<engine::RectTransform>()->Size(), Vec2(240, 96));
    EXPECT_EQ(engine::Ui::CollectDrawList()[0].sprite, sprite);
}

TEST_F(UiGraphicsTest, PicturesAreDecodedWithTheirPixelSize) {
    // Three by two RGBA pixels. The single alpha of 128 opens the second row, so swapped rows or a
    // wrong stride would show up in the last check.
    const unsigned char pixels[] = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                                    255, 255, 255, 128, 0, 0,   0, 255, 9, 9, 9,   9};
    std::string png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            // PNG data contains zero bytes, so the length is passed along instead of treating the
            // buffer as a C string.
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        },
        &png, 3, 2, 4, pixels, 3 * 4);
    WriteAsset("Resources/Sprites/Coin.png", png);
    std::shared_ptr<const engine::Sprite> coin = engine::Sprites::Load("Sprites/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->source, engine::Sprite::Source::Picture);
    EXPECT_EQ(coin->nativeSize, Vec2(3, 2));
    ASSERT_EQ(coin->pixels.size(), 24u);
    EXPECT_EQ(coin->pixels[4 * 3 + 3], 128);  // second row, first pixel's alpha
}

TEST_F(UiGraphicsTest, BrokenSpritesAreReportedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Expected texts carry the JSON path of the fault where there is one, with array indexes from
    // 0. The concave polygon fails at (5, 2), where the outline turns the other way. In the circle
    // with a rect, the key is valid for another shape but still unknown for this one.
    const Case cases[] = {
        {R"({"shapes": []})", "a sprite needs \"size\""},
        {R"({"size": [0, 10]})", "/size: expected a width and a height above 0"},
        {R"({"size": [10, 10], "shapes": [{"type": "star"}]})", "/shapes/0/type: unknown shape"},
        {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [1, 1]}]})",
         "a circle needs \"radius\""},
        {R"({"size": [10, 10], "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]]}]})",
         "/shapes/0/points: a polygon needs at least 3 points"},
        {R"({"size": [10, 10], "shapes": [{"type": "polygon",
             "points": [[0, 0], [10, 0], [5, 2], [5, 10]]}]})",
         "/shapes/0/points: a polygon must be convex"},
        {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [1, 1], "radius": 2,
             "rect": [0, 0, 1, 1]}]})",
         "/shapes/0/rect: unknown key \"rect\" for a circle"},
        {R"({"size": [10, 10], "colour": "#FFFFFF"})", "unknown sprite key \"colour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::json::Document doc = engine::json::Document::Parse(c.text, "bad.sprite.json");
        try {
            engine::Sprites::ParseDescription(doc.Root(), "bad.sprite.json");
            // Reached when parsing accepts bad input; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error));
            EXPECT_EQ(e.File(), "bad.sprite.json");
        }
    }

    WriteAsset("Resources/Sprites/Broken.sprite.json", R"({"size": [10]})");
    WriteAsset("Resources/Sprites/Fine.sprite.json", R"({"size": [10, 10]})");
    // The star is in the font and must not be reported; the surrogate pair in the second glyph
    // decodes to U+1F48E, which is not. Only shape 1 may therefore appear among the errors.
    WriteAsset("Resources/Sprites/Gem.sprite.json", R"({"size": [10, 10], "shapes": [
      {"type": "glyph", "text": "★", "center": [5, 5], "size": 10},
      {"type": "glyph", "text": "\uD83D\uDC8E", "center": [5, 5], "size": 10}]})");
    // Validation gathers problems into a report and carries on, so one broken sprite does not hide
    // the next. Fine.sprite.json must add nothing.
    engine::Runtime::ValidationReport report = engine::Runtime::ValidateContent(UseScratchAssets());
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_THAT(report.errors[0], HasSubstr("Broken.sprite.json: /size: expected a list of 2"));
    EXPECT_THAT(report.errors[1],
                HasSubstr("Gem.sprite.json: /shapes/1: \"\xF0\x9F\x92\x8E\" has a "
                          "character (U+1F48E) that font DejaVuSans lacks"));
    EXPECT_EQ(report.templates, 0);

    EXPECT_EQ(engine::Sprites::Load("Sprites/Broken"), nullptr);
    EXPECT_EQ(engine::Sprites::Load("Sprites/Missing"), nullptr);
    // Asking again for a missing sprite returns null once more but must not log again, so a
    // graphic that looks it up repeatedly cannot flood the log.
    EXPECT_EQ(engine::Sprites::Load("Sprites/Missing"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "sprite \"Sprites/Missing\" not found"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Broken.sprite.json"), 1);
}

TEST_F(UiGraphicsTest, ShippedSpritesAreValid) {
    // CheckAll returns the problems it finds, and a failing matcher prints them, so the test
    // output names what is wrong.
    EXPECT_THAT(engine::Sprites::CheckAll(), testing::IsEmpty());
}

}  // namespace
