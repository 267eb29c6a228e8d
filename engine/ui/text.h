// Text: characters in a font and size, laid out in its object's rectangle with line breaks and
// word wrapping, aligned within it. Measured with the font's real metrics (font.h), so preferred
// sizes are the same headless and on screen. Owned by its object; the layout is kept until the
// text, the font, the size or the width changes.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/alignment.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Font;

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
    Text() { color = Color::Black(); }

    std::string text;
    // Resource path of a font under assets/Resources/ (".ttf", ".otf"); "" is the default font.
    std::string font;
    float fontSize = 32;  // the em square, in canvas units
    Alignment alignment = Alignment::TopLeft;
    float lineSpacing = 1;
    // Break lines at the rectangle's width (between words, or inside a word that does not fit).
    bool wrap = true;
    // For counters and labels that must stay on one line in their box: never wraps; when its lines
    // (broken only at "\n") are wider or taller than the rectangle, it is drawn smaller, just
    // enough to fit.
    bool shrinkToFit = false;

    // The font at `font` (the default font when that is missing), or null when none can be read.
    std::shared_ptr<const Font> GetFont() const;
    // The widest line, breaking only at "\n".
    float PreferredWidth() const;
    // The height of all lines at the rectangle's current width.
    float PreferredHeight() const;
    float PreferredHeightAt(float width) const;
    // The lines as laid out at a width (the rectangle's for drawing), at fontSize.
    const TextLayout& LayoutAt(float width) const;
    // The factor (at most 1) the text is drawn at in a rectangle of that size: below 1 only when
    // shrinkToFit and the text would not fit at fontSize.
    float DrawScale(Vec2 rectSize) const;

    std::optional<Vec2> PreferredSize(float width) const override;
    void Describe(const Ui::PlacedGraphic& placed, UiDrawItem& item) const override;

private:
    struct Cache {
        std::string text;
        std::string font;
        float size = -1;
        float lineSpacing = 0;
        float wrapWidth = -1;
        TextLayout layout;
    };
    const TextLayout& layoutFor(float wrapWidth) const;

    mutable Cache cache_[2];
    mutable std::string loadedFontPath_;
    mutable std::shared_ptr<const Font> loadedFont_;
};

}  // namespace engine
