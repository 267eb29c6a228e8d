/*
 * Rebuilds the scene tree panel from scratch on each frame it is open. AddDrawItems drives it:
 * unless frozen, follow picks the object and the side; the side fixes panel_, writeLines fills
 * lines_, wrap breaks those into rows, and the rows that fit are emitted from the top down.
 * Toggle, ToggleFreeze and Scroll only change state that the next AddDrawItems reads. That call
 * also brings scroll_ back into range, since the row count is known only after wrapping.
 * Coordinates are screen pixels with y growing upwards.
 */
#include "engine/ui/tree_overlay.h"

#include <algorithm>
#include <memory>

#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"

namespace engine {
namespace {

constexpr Color kPanel{0.05f, 0.06f, 0.08f, 0.94f};
constexpr Color kMarker{1, 0.84f, 0.3f, 1};

// There is no default case, so a compiler that checks enum switches can point out a new kind; the
// return after the switch covers a value outside the enum.
Color colourOf(TreeLineKind kind) {
    switch (kind) {
        case TreeLineKind::Heading:
            return kMarker;
        case TreeLineKind::Ancestor:
        case TreeLineKind::More:
            return {0.62f, 0.65f, 0.7f, 1};
        case TreeLineKind::Object:
            return Color::White();
        case TreeLineKind::Placement:
            return {0.62f, 0.8f, 1, 1};
        case TreeLineKind::Component:
            return {0.72f, 0.94f, 0.72f, 1};
    }
    return Color::White();
}

UiDrawItem rectItem(UiRect rect, Color color) {
    UiDrawItem item;
    item.kind = UiDrawKind::Image;
    item.local = rect;
    item.rect = rect;
    item.color = color;
    return item;
}

// The four strips lie outside `r`, so the object itself is not painted over. The bottom and top
// strips also take the corners and the side strips stop at r's edges, so none overlap: for x and y
// from 10 to 20 and width 2, the bottom strip spans x 8 to 22 and the left one y 10 to 20.
void addOutline(std::vector<UiDrawItem>& items, UiRect r, float width) {
    items.push_back(
        rectItem({{r.min.x - width, r.min.y - width}, {r.max.x + width, r.min.y}}, kMarker));
    items.push_back(
        rectItem({{r.min.x - width, r.max.y}, {r.max.x + width, r.max.y + width}}, kMarker));
    items.push_back(rectItem({{r.min.x - width, r.min.y}, {r.min.x, r.max.y}}, kMarker));
    items.push_back(rectItem({{r.max.x, r.min.y}, {r.max.x + width, r.max.y}}, kMarker));
}

// One row of the panel: a line, or the part of a long line that fits, with its pen positions
// from the row's left edge.
struct Row {
    TreeLineKind kind;
    std::vector<LaidGlyph> glyphs;
};

// Breaks `line` into rows no wider than `width`, at a space where one is in the row, else at
// the last character that fits; a continued row starts two spaces past the line's indent.
void wrap(const TreeLine& line, const Font& font, float size, float width, std::vector<Row>& rows) {
    const std::vector<uint32_t> text = DecodeUtf8(line.text);
    const float space = font.Advance(' ', size);
    const float continued = space * static_cast<float>(line.depth * 2 + 2);
    size_t at = 0;
    float start = 0;
    while (at < text.size()) {
        Row row{line.kind, {}};
        float x = start;
        size_t lastSpace = 0;  // index in row.glyphs after the last space, 0: none
        size_t i = at;
        for (; i < text.size(); ++i) {
            float advance = font.Advance(text[i], size);
            // The first character of a row is taken even if it is wider than the row; without that
            // `at` would not advance and the outer loop would not end. A space does not start a
            // new row, so spaces may run past the edge.
            if (i > at && text[i] != ' ' && x + advance > width && !row.glyphs.empty()) {
                break;
            }
            if (i > at) {
                x += font.Kerning(text[i - 1], text[i], size);
            }
            row.glyphs.push_back({text[i], x});
            x += advance;
            // Only a space that ends beyond the continuation indent is a break point. At depth 1
            // the text opens with two spaces and `continued` is four wide, so breaking there would
            // leave a row of bare indentation.
            if (text[i] == ' ' && x > continued) {
                lastSpace = row.glyphs.size();
            }
        }
        // Each character gives one glyph, so a glyph count added to `at` is an index into the
        // text. When the text ran out instead, the row keeps everything and nothing is rewound.
        if (i < text.size() && lastSpace > 0) {
            i = at + lastSpace;
            row.glyphs.resize(lastSpace);
        }
        // Spaces at the break are dropped, so the next row starts with a visible character exactly
        // at the indent.
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        rows.push_back(std::move(row));
        at = i;
        start = continued;
    }
    // The loop above makes no row for an empty text; this keeps one blank row for it.
    if (text.empty()) {
        rows.push_back({line.kind, {}});
    }
}

// Where the shown object is on the screen: its rectangle, or a small square at its place in the
// world seen by the main camera; nothing when it is behind the camera.
std::optional<UiRect> markerOf(const Object& object, float size) {
    // A UI object is measured by its own rectangle, so it gets a marker even with no main camera.
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        return rect->ScreenRect();
    }
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    Vec3 at = camera->WorldToScreenPoint(object.GetTransform().Position());
    if (at.z <= 0) {
        return std::nullopt;
    }
    return UiRect{{at.x - size, at.y - size}, {at.x + size, at.y + size}};
}

}  // namespace

// Opening and closing both start afresh. Emptying panel_ makes Covers answer false until the next
// AddDrawItems; fixedPoint_ is kept.
void TreeOverlay::Toggle() {
    open_ = !open_;
    frozen_ = false;
    scroll_ = 0;
    shown_ = nullptr;
    lines_.clear();
    panel_ = {};
}

void TreeOverlay::ToggleFreeze() {
    if (open_) {
        frozen_ = !frozen_;
    }
}

// Only the lower bound is applied here; AddDrawItems applies the upper one once the text is
// wrapped.
void TreeOverlay::Scroll(int rows) {
    scroll_ = std::max(0, scroll_ + rows);
}

bool TreeOverlay::Covers(Vec2 screenPixels) const {
    // Nothing is covered before the first frame drawn open.
    return open_ && panel_.Width() > 0 && panel_.Contains(screenPixels);
}

void TreeOverlay::follow(Vec2 point, int screenWidth, int screenHeight) {
    PointerPick pick = PickObjectAt(point);
    // Compared before shown_ is replaced: staying on the same object keeps the scroll position,
    // moving to another returns to the top of its list.
    if (pick.object != shown_.get()) {
        scroll_ = 0;
    }
    shown_ = pick.object;
    shownFrom_ = pick.from;
    const auto w = static_cast<float>(screenWidth);
    const auto h = static_cast<float>(screenHeight);
    // The panel goes opposite the point. On a 1280 by 720 screen x = 300 is left of 640, so it
    // takes the right half. A square screen counts as upright.
    if (w > h) {
        side_ = point.x < w / 2 ? Side::Right : Side::Left;
    } else {
        side_ = point.y > h / 2 ? Side::Bottom : Side::Top;
    }
}

void TreeOverlay::writeLines() {
    lines_.clear();
    auto heading = [&](std::string text) {
        lines_.push_back({TreeLineKind::Heading, 0, std::move(text)});
    };
    heading(frozen_ ? "Scene tree (frozen): F2 follows the pointer, wheel scrolls, F1 closes"
                    : "Scene tree: F2 freezes, wheel scrolls, F1 closes");
    const Object* shown = shown_.get();
    if (shown == nullptr) {
        // A frozen panel keeps shownFrom_ from its last pick, which tells an object that has since
        // gone from a freeze made over nothing.
        heading(frozen_ && shownFrom_ != PickedFrom::Nothing ? "The frozen object is gone"
                                                             : "Nothing under the pointer");
        return;
    }
    const std::string kind = shownFrom_ == PickedFrom::Ui ? "UI object" : "world object";
    heading(frozen_ ? "Frozen on this " + kind : "The " + kind + " under the pointer");
    std::vector<TreeLine> object = DescribeObject(*shown);
    lines_.insert(lines_.end(), object.begin(), object.end());
}

void TreeOverlay::AddDrawItems(std::vector<UiDrawItem>& items, int screenWidth, int screenHeight) {
    if (!open_) {
        return;
    }
    if (!frozen_) {
        follow(fixedPoint_.value_or(Pointer::Current().position), screenWidth, screenHeight);
    }
    // From the side each frame, so that a frozen panel keeps to its half of a resized window.
    const auto w = static_cast<float>(screenWidth);
    const auto h = static_cast<float>(screenHeight);
    switch (side_) {
        case Side::Bottom:
            panel_ = {{0, 0}, {w, h / 2}};
            break;
        case Side::Top:
            panel_ = {{0, h / 2}, {w, h}};
            break;
        case Side::Left:
            panel_ = {{0, 0}, {w / 2, h}};
            break;
        case Side::Right:
            panel_ = {{w / 2, 0}, {w, h}};
            break;
    }
    writeLines();
    // One 36th of the shorter side, within 11 to 20 pixels: 540 gives 15, 360 gives 11 and 1080
    // gives 20.
    const float size =
        std::clamp(static_cast<float>(std::min(screenWidth, screenHeight)) / 36.0f, 11.0f, 20.0f);
    // The outline is added before the panel, so the panel covers it where they overlap.
    if (const Object* shown = shown_.get()) {
        if (std::optional<UiRect> marker = markerOf(*shown, size * 0.6f)) {
            addOutline(items, *marker, std::max(2.0f, size / 8));
        }
    }
    items.push_back(rectItem(panel_, kPanel));
    std::shared_ptr<const Font> font = Font::Load("");
    if (font == nullptr) {
        return;
    }
    const float padding = size * 0.6f;
    const float innerWidth = panel_.Width() - 2 * padding;
    std::vector<Row> rows;
    for (const TreeLine& line : lines_) {
        wrap(line, *font, size, innerWidth, rows);
    }
    const float rowHeight = font->LineHeight(size);
    // At least 1, so a very low panel still gives a usable count.
    const int fitting = std::max(1, static_cast<int>((panel_.Height() - 2 * padding) / rowHeight));
    // The heading rows stay; the rest scroll under them.
    int headingRows = 0;
    // Counts on writeLines putting all its headings first. With no object shown, every row is a
    // heading and nothing scrolls.
    while (headingRows < static_cast<int>(rows.size()) &&
           rows[static_cast<size_t>(headingRows)].kind == TreeLineKind::Heading) {
        ++headingRows;
    }
    const int scrolling = static_cast<int>(rows.size()) - headingRows;
    // Three is the least that leaves a row of the list when both notes are shown: 3 - 1 - 1 = 1.
    const int available = std::max(3, fitting - headingRows);
    int room = available;
    if (scrolling > available) {
        // A list longer than the panel gives up a row at each end it runs past to say so.
        scroll_ = std::clamp(scroll_, 0, scrolling - (available - 1));
        room -= scroll_ > 0 ? 1 : 0;
        // Uses `room` after the row for the upper note is taken. With 25 rows and 10 available,
        // scroll 0 shows 9 rows and "16 rows below"; scroll 5 shows 8 rows between "5 rows above"
        // and "12 rows below"; the largest scroll, 16, shows the last 9.
        room -= scroll_ + room < scrolling ? 1 : 0;
    } else {
        scroll_ = 0;
    }
    auto note = [&](const std::string& text) {
        Row row{TreeLineKind::More, {}};
        float x = 0;
        for (uint32_t c : DecodeUtf8(text)) {
            row.glyphs.push_back({c, x});
            x += font->Advance(c, size);
        }
        return row;
    };
    // The first baseline sits one ascent below the padded top edge; each emit then moves it down a
    // row, so the order of the calls is the order on screen.
    float baseline = panel_.max.y - padding - font->Ascent(size);
    auto emit = [&](const Row& row) {
        UiDrawItem item;
        item.kind = UiDrawKind::Text;
        item.font = font;
        item.pixelSize = size;
        item.color = colourOf(row.kind);
        item.local = {{panel_.min.x, baseline - rowHeight}, {panel_.max.x, baseline + rowHeight}};
        item.rect = item.local;
        for (const LaidGlyph& glyph : row.glyphs) {
            // Spaces need no glyph: their advance is already in the x of the glyphs after them.
            if (glyph.codepoint != ' ') {
                item.glyphs.push_back(
                    {glyph.codepoint, {panel_.min.x + padding + glyph.x, baseline}});
            }
        }
        items.push_back(std::move(item));
        baseline -= rowHeight;
    };
    for (int r = 0; r < headingRows; ++r) {
        emit(rows[static_cast<size_t>(r)]);
    }
    if (scroll_ > 0) {
        emit(note("▲ " + std::to_string(scroll_) + " rows above"));
    }
    for (int r = 0; r < room && scroll_ + r < scrolling; ++r) {
        emit(rows[static_cast<size_t>(headingRows + scroll_ + r)]);
    }
    const int below = scrolling - scroll_ - room;
    if (below > 0) {
        emit(note("▼ " + std::to_string(below) + " rows below: wheel or Page Down"));
    }
}

}  // namespace engine
