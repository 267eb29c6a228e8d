/*
 * Collects the visible texts and controls from a fresh layout pass, adds the other graphics that
 * contain one of them, and tests the lot. Texts are measured while they are collected, so wrap and
 * spill lines come first in the result, then the screen and safe area checks, then the pairwise
 * crossings. Each element carries the top-level part of its canvas, because only elements of the
 * same part are compared. The elements point at live objects, so they serve for one call only.
 */
#include "engine/ui/layout_audit.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/screen_bleed.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::Ui {
namespace {

// The tolerance in screen pixels; auditText converts it, since it measures in canvas units.
constexpr float kPixel = 1;

struct Element {
    const Object* object = nullptr;
    const Object* part = nullptr;  // the top-level part of its canvas it belongs to
    UiRect rect;                   // screen pixels
};

bool isControl(const Object& object) {
    return object.GetComponent<Button>() != nullptr || object.GetComponent<Toggle>() != nullptr ||
           object.GetComponent<Slider>() != nullptr;
}

bool showsSomething(const Graphic& graphic) {
    // Only the graphic's own alpha counts, so one at 0.01 is still audited.
    if (graphic.color.a <= 0) {
        return false;
    }
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        return !text->text.empty();
    }
    return true;
}

bool isAncestor(const Object* ancestor, const Object* object) {
    for (const Object* o = object->Parent(); o != nullptr; o = o->Parent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

// The child of the root canvas's object on the way to `object` (the root itself for its own).
const Object* partOf(const Object& object) {
    const Object* root = &object;
    // Stops at the nearest Canvas, which may be a nested one; RootCanvas() then leads from it to
    // the root. For Root/Shop/Panel/Buy with the canvas on Root, the second loop climbs from Buy
    // and stops at Shop, whose parent is the root object.
    while (root->Parent() != nullptr && root->GetComponent<Canvas>() == nullptr) {
        root = root->Parent();
    }
    const Canvas* canvas = root->GetComponent<Canvas>();
    const Object* rootObject = canvas ? &canvas->RootCanvas().Owner() : root;
    const Object* part = &object;
    while (part->Parent() != nullptr && part->Parent() != rootObject) {
        part = part->Parent();
    }
    return part;
}

std::string pathOf(const Object& object) {
    std::string path = object.Name();
    for (const Object* o = object.Parent(); o != nullptr; o = o->Parent()) {
        path = o->Name() + "/" + path;
    }
    return path;
}

std::string rectText(const UiRect& r) {
    char buffer[96];
    // Rounds to whole units, so a rectangle from (10, 20) to (310, 60) reads "[10,20 300x40]", and
    // a fault of little more than a pixel may barely show in the numbers.
    std::snprintf(buffer, sizeof buffer, "[%.0f,%.0f %.0fx%.0f]", r.min.x, r.min.y, r.Width(),
                  r.Height());
    return buffer;
}

bool inside(const UiRect& inner, const UiRect& outer) {
    return inner.min.x >= outer.min.x - kPixel && inner.min.y >= outer.min.y - kPixel &&
           inner.max.x <= outer.max.x + kPixel && inner.max.y <= outer.max.y + kPixel;
}

bool cross(const UiRect& a, const UiRect& b) {
    // Negative when the rectangles are apart on this axis. Spans 0..100 and 99.5..200 overlap by
    // 0.5, which counts as touching, and both axes must overlap by more than a pixel.
    float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > kPixel && h > kPixel;
}

void auditText(const Text& text, const PlacedGraphic& placed, const std::string& path,
               std::vector<std::string>& problems) {
    const UiRect& box = placed.node.rect;  // canvas units of the text's own rectangle
    const size_t given = static_cast<size_t>(std::count(text.text.begin(), text.text.end(), '\n'));
    const TextLayout& layout = text.LayoutAt(box.Width());
    // Newlines in the string are intended breaks: "a\nb" holds one, so two lines are accepted and
    // a third means the width forced a wrap. A wrapped text returns here and gets no spill line as
    // well.
    if (layout.lines.size() > given + 1) {
        problems.push_back(path + " wraps \"" + text.text + "\" onto " +
                           std::to_string(layout.lines.size()) + " lines");
        return;
    }
    const float scale = text.DrawScale(box.Size());
    // One screen pixel in canvas units, to match the box: at a scale factor of 2 it is 0.5. The
    // lower bound keeps a zero factor from dividing by zero.
    const float pixel = kPixel / std::max(placed.node.scaleFactor, 1e-6f);
    if (layout.Width() * scale > box.Width() + pixel ||
        layout.Height() * scale > box.Height() + pixel) {
        char size[64];
        std::snprintf(size, sizeof size, "%.0fx%.0f in %.0fx%.0f", layout.Width() * scale,
                      layout.Height() * scale, box.Width(), box.Height());
        problems.push_back(path + " spills \"" + text.text + "\" out of its box (" + size + ")");
    }
}

}  // namespace

std::vector<std::string> AuditLayout() {
    return AuditLayout(CurrentSafeInsets());
}

std::vector<std::string> AuditLayout(SafeInsets insets) {
    std::vector<std::string> problems;
    const Vec2 screenSize{static_cast<float>(Screen::Width()),
                          static_cast<float>(Screen::Height())};
    const UiRect screen{{0, 0}, screenSize};
    const UiRect safe = SafeRect(screenSize, insets);
    // `candidates` below keeps pointers into this list, which the next UpdateLayout call
    // invalidates, so no other layout pass may run before the second loop is done.
    const std::vector<PlacedGraphic>& placed = UpdateLayout();

    // Texts and controls first, then the boxes that hold any of them.
    std::vector<Element> elements;
    std::vector<const PlacedGraphic*> candidates;
    for (const PlacedGraphic& p : placed) {
        const Object& object = p.graphic->Owner();
        if (!showsSomething(*p.graphic) || object.GetComponent<ScreenBleed>() != nullptr) {
            continue;
        }
        if (dynamic_cast<const Text*>(p.graphic) != nullptr || isControl(object)) {
            elements.push_back({&object, partOf(object), p.screenRect});
            if (const auto* text = dynamic_cast<const Text*>(p.graphic)) {
                auditText(*text, p, pathOf(object), problems);
            }
        } else {
            candidates.push_back(&p);
        }
    }
    // Fixed before boxes are appended, so a box qualifies only by holding a text or control, not
    // by holding another box, and the inner loop never scans what this one adds.
    const size_t held = elements.size();
    for (const PlacedGraphic* p : candidates) {
        const Object& object = p->graphic->Owner();
        for (size_t i = 0; i < held; ++i) {
            if (isAncestor(&object, elements[i].object)) {
                elements.push_back({&object, partOf(object), p->screenRect});
                break;
            }
        }
    }

    for (const Element& e : elements) {
        if (!inside(e.rect, screen)) {
            problems.push_back(pathOf(*e.object) + " " + rectText(e.rect) + " leaves the screen " +
                               rectText(screen));
        } else if (!inside(e.rect, safe)) {
            // Reached only when the element is within the screen, so one that leaves both is
            // reported once.
            problems.push_back(pathOf(*e.object) + " " + rectText(e.rect) +
                               " leaves the safe area " + rectText(safe));
        }
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[i];
            const Element& b = elements[j];
            // The ancestor tests let a button overlap its own label and a panel its contents; the
            // same-object test covers an object listed twice.
            if (a.part != b.part || a.object == b.object || isAncestor(a.object, b.object) ||
                isAncestor(b.object, a.object) || !cross(a.rect, b.rect)) {
                continue;
            }
            problems.push_back(pathOf(*a.object) + " " + rectText(a.rect) + " crosses " +
                               pathOf(*b.object) + " " + rectText(b.rect));
        }
    }
    return problems;
}

}  // namespace engine::Ui
