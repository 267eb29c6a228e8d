/*
 * Decodes text to codepoints, then places them in one pass, carrying a pen along the line and
 * closing the line at a newline, an overflow or the end. Glyphs of all lines share one array, and
 * each line names its range in it. Spaces and tabs keep their glyphs there, though they do not
 * count toward the width at a line's end.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace engine {
namespace {
constexpr uint32_t kReplacement = 0xFFFD;
constexpr size_t kNoBreak = static_cast<size_t>(-1);

bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}
}  // namespace

float TextLayout::Width() const {
    float width = 0;
    for (const TextLine& line : lines) {
        width = std::max(width, line.width);
    }
    return width;
}

float TextLayout::Height() const {
    if (lines.empty()) {
        return 0;
    }
    return lineHeight + lineAdvance * static_cast<float>(lines.size() - 1);
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
        unsigned char lead = byte(i);
        size_t extra = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        }
        // A truncated or broken sequence consumes only its lead byte, so decoding resumes at the
        // very next byte: C3 41 gives U+FFFD, then 'A'.
        bool valid = extra > 0 && i + extra < text.size();
        for (size_t k = 1; valid && k <= extra; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

TextLayout LayOutText(const Font& font, std::string_view text, const TextStyle& style) {
    TextLayout out;
    out.ascent = font.Ascent(style.size);
    out.lineHeight = font.LineHeight(style.size);
    out.lineAdvance = out.lineHeight * style.lineSpacing;
    std::vector<uint32_t> codepoints = DecodeUtf8(text);
    if (codepoints.empty()) {
        return out;
    }
    const bool wrap = style.wrapWidth > 0;
    std::vector<float> advances;
    advances.reserve(codepoints.size());
    out.glyphs.reserve(codepoints.size());

    TextLine line;
    float pen = 0;
    uint32_t previous = 0;
    size_t breakAt = kNoBreak;  // where the line would continue after its last run of spaces

    // `end` is one past the line's last glyph; glyphs already placed from there on belong to the
    // next line. Clearing `breakAt` keeps a break point from being used twice.
    auto finishLine = [&](size_t end) {
        line.count = end - line.first;
        line.width = 0;
        for (size_t g = line.first; g < end; ++g) {
            if (!isSpace(out.glyphs[g].codepoint)) {
                line.width = std::max(line.width, out.glyphs[g].x + advances[g]);
            }
        }
        out.lines.push_back(line);
        line = TextLine{end, 0, 0};
        breakAt = kNoBreak;
    };

    for (uint32_t c : codepoints) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            finishLine(out.glyphs.size());
            pen = 0;
            previous = 0;
            continue;
        }
        float advance = font.Advance(c, style.size);
        float x = pen + (previous != 0 ? font.Kerning(previous, c, style.size) : 0);
        // Reads `x` by reference, so the second check below sees the shifted position. A space
        // never overflows, and the first glyph of a line stays however narrow the width, so no
        // wrapped line is empty.
        auto overflows = [&] {
            return wrap && !isSpace(c) && out.glyphs.size() > line.first &&
                   x + advance > style.wrapWidth;
        };
        if (overflows() && breakAt != kNoBreak) {
            // The word in progress moves to a new line.
            size_t wordStart = breakAt;
            finishLine(wordStart);
            // With width 50, advances of 10 and no kerning, the second 'b' of "aaa bbb" would end
            // at 60. The line closes after the space with width 30, the first 'b' moves from 40 to
            // 0 and the second goes to 10 instead of 50. When no glyph of the word is placed yet,
            // `x` itself becomes 0.
            float shift = wordStart < out.glyphs.size() ? out.glyphs[wordStart].x : x;
            for (size_t g = wordStart; g < out.glyphs.size(); ++g) {
                out.glyphs[g].x -= shift;
            }
            x -= shift;
        }
        if (overflows()) {
            // A word longer than the width breaks between characters.
            finishLine(out.glyphs.size());
            x = 0;
        }
        out.glyphs.push_back({c, x});
        advances.push_back(advance);
        pen = x + advance;
        previous = c;
        if (isSpace(c)) {
            breakAt = out.glyphs.size();
        }
    }
    // Runs even after a final newline, so "a\n" has two lines, the last one empty.
    finishLine(out.glyphs.size());
    return out;
}

}  // namespace engine
