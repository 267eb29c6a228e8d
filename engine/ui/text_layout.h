// Text layout: the lines and glyph positions of a text in one font and size, with explicit line
// breaks ("\n") and word wrapping at a width. Positions are in the caller's units (the UI lays
// out in canvas units and scales to pixels), so a text measures the same headless and on screen.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Font;

struct LaidGlyph {
    uint32_t codepoint = 0;
    float x = 0;  // pen position from the start of its line
};

struct TextLine {
    size_t first = 0;  // index of its first glyph
    size_t count = 0;
    float width = 0;  // without trailing spaces
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;  // none for an empty text
    float ascent = 0;
    float lineHeight = 0;   // one line, baseline to baseline
    float lineAdvance = 0;  // from one baseline to the next (line height × spacing)

    float Width() const;
    // The first line's full height plus one advance for each further line.
    float Height() const;
};

struct TextStyle {
    float size = 32;
    float lineSpacing = 1;
    float wrapWidth = 0;  // 0 or less: lines break only at "\n"
};

// Invalid UTF-8 bytes come out as U+FFFD each.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
TextLayout LayOutText(const Font& font, std::string_view text, const TextStyle& style);

}  // namespace engine
