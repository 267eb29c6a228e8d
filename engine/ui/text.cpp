/*
 * Turns a component's string into cached layouts and then into positioned glyphs for drawing.
 * Measuring and drawing both go through `layoutFor`, so sizes and drawn lines come from the same
 * layout code. `Describe` joins the pieces: font, layout at the rectangle's width, shrink factor,
 * alignment, and finally the transform to the screen. The caches are mutable, so const calls can
 * write them.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::shared_ptr<const Font> Text::GetFont() const {
    // A path that fell back to the default font is remembered under its own name and not tried
    // again until `font` changes. While no font is loaded at all, each call tries again.
    if (font != loadedFontPath_ || loadedFont_ == nullptr) {
        loadedFontPath_ = font;
        loadedFont_ = Font::Load(font);
        if (loadedFont_ == nullptr && !font.empty()) {
            loadedFont_ = Font::Load("");
        }
    }
    return loadedFont_;
}

const TextLayout& Text::LayoutAt(float width) const {
    return layoutFor(wrap && !shrinkToFit ? std::max(width, 0.0f) : 0);
}

float Text::DrawScale(Vec2 rectSize) const {
    if (!shrinkToFit) {
        return 1;
    }
    // Natural size 200 x 40 in a 100 x 30 rectangle: the width gives 0.5, the height 0.75, and the
    // smaller factor fits both.
    const TextLayout& natural = layoutFor(0);
    float scale = 1;
    if (natural.Width() > rectSize.x) {
        scale = std::max(rectSize.x, 0.0f) / natural.Width();
    }
    if (natural.Height() > rectSize.y) {
        scale = std::min(scale, std::max(rectSize.y, 0.0f) / natural.Height());
    }
    return scale;
}

const TextLayout& Text::layoutFor(float wrapWidth) const {
    // One slot for measuring without wrapping, one for the width the text is drawn at.
    Cache& c = cache_[wrapWidth > 0 ? 1 : 0];
    // The initial `wrapWidth` of -1 matches no request, as callers pass 0 or more, so the first
    // call fills the slot. A returned reference shows new contents once its slot is refilled.
    if (c.text != text || c.font != font || c.size != fontSize || c.lineSpacing != lineSpacing ||
        c.wrapWidth != wrapWidth) {
        c.text = text;
        c.font = font;
        c.size = fontSize;
        c.lineSpacing = lineSpacing;
        c.wrapWidth = wrapWidth;
        std::shared_ptr<const Font> face = GetFont();
        c.layout =
            face ? LayOutText(*face, text, {fontSize, lineSpacing, wrapWidth}) : TextLayout{};
    }
    return c.layout;
}

float Text::PreferredWidth() const {
    return layoutFor(0).Width();
}

float Text::PreferredHeightAt(float width) const {
    return LayoutAt(width).Height();
}

float Text::PreferredHeight() const {
    return PreferredHeightAt(Ui::NodeOf(Owner()).rect.Width());
}

std::optional<Vec2> Text::PreferredSize(float width) const {
    return Vec2{PreferredWidth(), PreferredHeightAt(width)};
}

void Text::Describe(const Ui::PlacedGraphic& placed, UiDrawItem& item) const {
    item.kind = UiDrawKind::Text;
    item.font = GetFont();
    if (item.font == nullptr) {
        return;
    }
    const UiRect& r = placed.node.rect;
    const TextLayout& layout = LayoutAt(r.Width());
    const float scale = DrawScale(r.Size());
    UiPlacement toScreen = placed.node.ToScreen();
    item.pixelSize = fontSize * scale * std::hypot(toScreen.axisY.x, toScreen.axisY.y);
    // y grows upward, so the spare height is taken off the top edge: with height 100, text 40 and
    // a factor of 0.5, the text starts 30 below it.
    float top = r.max.y - (r.Height() - layout.Height() * scale) * AlignmentDown(alignment);
    item.glyphs.reserve(layout.glyphs.size());
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float left = r.min.x + (r.Width() - line.width * scale) * AlignmentAcross(alignment);
        float baseline = top - (layout.ascent + layout.lineAdvance * static_cast<float>(i)) * scale;
        for (size_t g = line.first; g < line.first + line.count; ++g) {
            const LaidGlyph& glyph = layout.glyphs[g];
            if (glyph.codepoint != ' ' && glyph.codepoint != '\t') {
                item.glyphs.push_back(
                    {glyph.codepoint, toScreen.Apply({left + glyph.x * scale, baseline})});
            }
        }
    }
}

}  // namespace engine
