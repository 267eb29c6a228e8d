#include "engine/ui/layout.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/screen_bleed.h"

namespace engine::Ui {
namespace {

// The UI components of one object. Switched-off ones count as absent, except a canvas, which
// still hides what is under it.
struct Parts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    ScreenBleed* bleed = nullptr;
};

// Finding the parts takes a type check per component, which is most of a layout pass's cost; an
// object's parts are kept (by handle slot) with a fingerprint of its component list and found
// again only when that list changes.
struct KnownParts {
    uint32_t generation = 0;
    uint64_t fingerprint = 0;
    Parts parts;  // including switched-off ones
};

std::vector<KnownParts>& knownParts() {
    static std::vector<KnownParts> known;
    return known;
}

uint64_t fingerprint(const Object& object) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ object.Components().size();
    for (const auto& c : object.Components()) {
        uint64_t key = (static_cast<uint64_t>(c->HandleGeneration()) << 32) | c->HandleIndex();
        h = (h ^ key) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    return h;
}

Parts scanParts(const Object& object) {
    Parts parts;
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        if (!c->IsBehaviour()) {
            if (parts.rect == nullptr) {
                parts.rect = dynamic_cast<RectTransform*>(c);
            }
            continue;
        }
        auto* b = static_cast<Behaviour*>(c);
        if (auto* g = dynamic_cast<Graphic*>(b)) {
            parts.graphic = parts.graphic ? parts.graphic : g;
        } else if (auto* lg = dynamic_cast<LayoutGroup*>(b)) {
            parts.group = parts.group ? parts.group : lg;
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(b)) {
            parts.fitter = parts.fitter ? parts.fitter : f;
        } else if (auto* cv = dynamic_cast<Canvas*>(b)) {
            parts.canvas = parts.canvas ? parts.canvas : cv;
        } else if (auto* bl = dynamic_cast<ScreenBleed*>(b)) {
            parts.bleed = parts.bleed ? parts.bleed : bl;
        }
    }
    return parts;
}

Parts partsOf(const Object& object) {
    auto& known = knownParts();
    uint32_t slot = object.HandleIndex();
    if (slot >= known.size()) {
        known.resize(slot + 1);
    }
    KnownParts& entry = known[slot];
    uint64_t print = fingerprint(object);
    if (entry.generation != object.HandleGeneration() || entry.fingerprint != print) {
        entry = {object.HandleGeneration(), print, scanParts(object)};
    }
    Parts parts = entry.parts;
    auto on = [](auto* b) { return b != nullptr && b->IsEnabled() ? b : nullptr; };
    parts.graphic = on(parts.graphic);
    parts.group = on(parts.group);
    parts.fitter = on(parts.fitter);
    parts.bleed = on(parts.bleed);
    return parts;
}

Vec2 preferredSize(const Object& object, const Parts& parts, Vec2 currentSize);

// Applies the object's fitter (if any) inside a parent of `parentSize`; gives its size after.
Vec2 fit(const Object& object, const Parts& parts, Vec2 parentSize) {
    if (parts.rect == nullptr) {
        return parentSize;
    }
    RectTransform& rect = *parts.rect;
    Vec2 size = SizeInParent(rect, parentSize);
    if (parts.fitter == nullptr) {
        return size;
    }
    Vec2 span = Mul(rect.anchorMax - rect.anchorMin, parentSize);
    if (parts.fitter->horizontalFit == FitMode::PreferredSize) {
        size.x = preferredSize(object, parts, size).x;
        rect.sizeDelta.x = size.x - span.x;
    }
    if (parts.fitter->verticalFit == FitMode::PreferredSize) {
        size.y = preferredSize(object, parts, size).y;
        rect.sizeDelta.y = size.y - span.y;
    }
    return size;
}

Vec2 preferredSize(const Object& object, const Parts& parts, Vec2 currentSize) {
    if (parts.group != nullptr) {
        std::vector<Vec2> sizes;
        for (Object* child : object.GetTransform().Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            Parts childParts = partsOf(*child);
            if (childParts.rect != nullptr) {
                sizes.push_back(fit(*child, childParts, currentSize));
            }
        }
        return parts.group->PreferredSize(sizes, currentSize);
    }
    if (parts.graphic != nullptr) {
        if (std::optional<Vec2> wanted = parts.graphic->PreferredSize(currentSize.x)) {
            return *wanted;
        }
    }
    return currentSize;
}

struct Pass {
    struct Child {
        Object* object;
        Parts parts;
    };
    std::vector<int> groupOrders;  // the sorting order of each canvas met, in the order met
    std::vector<std::pair<int, PlacedGraphic>> found;  // group index, graphic
    std::vector<Child> children;                       // a stack shared by every level
    std::vector<LayoutItem> items;
    std::vector<PlacedGraphic> ordered;
    // The canvas sort's buffers, kept so that a steady frame allocates nothing.
    std::vector<Canvas*> roots;
    std::vector<int> byOrder;
    std::vector<int> rank;
    std::vector<size_t> start;

    int newGroup(int order) {
        groupOrders.push_back(order);
        return static_cast<int>(groupOrders.size()) - 1;
    }
};

Pass& pass() {
    static Pass p;
    return p;
}

// Places the children of a layout group: anchors them to its top-left corner and sets their
// position and size as the group says.
void arrange(const LayoutGroup& group, const UiNode& node, size_t first, size_t end, Pass& p) {
    p.items.clear();
    for (size_t i = first; i < end; ++i) {
        const Pass::Child& c = p.children[i];
        if (c.parts.rect != nullptr) {
            p.items.push_back({SizeInParent(*c.parts.rect, node.rect.Size()), {}});
        }
    }
    group.Arrange(node.rect.Size(), p.items);
    size_t item = 0;
    for (size_t i = first; i < end; ++i) {
        RectTransform* rect = p.children[i].parts.rect;
        if (rect == nullptr) {
            continue;
        }
        const LayoutItem& placed = p.items[item++];
        rect->anchorMin = {0, 1};
        rect->anchorMax = {0, 1};
        rect->sizeDelta = placed.size;
        rect->anchoredPosition = {placed.topLeft.x + placed.size.x * rect->pivot.x,
                                  -(placed.topLeft.y + placed.size.y * (1 - rect->pivot.y))};
    }
}

void visit(Object& object, const Parts& parts, const UiNode& node, int group, Pass& p) {
    if (parts.graphic != nullptr) {
        // A background that bleeds to the screen's edges draws there; its children are still
        // placed in its own rectangle.
        UiNode drawn = parts.bleed != nullptr ? Bleed(node, *parts.bleed) : node;
        p.found.push_back(
            {group, {parts.graphic, drawn, drawn.ScreenRect(), p.groupOrders[group]}});
    }
    size_t first = p.children.size();
    for (Object* child : object.GetTransform().Children()) {
        if (child->ActiveSelf()) {
            p.children.push_back({child, partsOf(*child)});
        }
    }
    size_t end = p.children.size();
    for (size_t i = first; i < end; ++i) {
        fit(*p.children[i].object, p.children[i].parts, node.rect.Size());
    }
    if (parts.group != nullptr) {
        arrange(*parts.group, node, first, end, p);
    }
    for (size_t i = first; i < end; ++i) {
        Pass::Child child = p.children[i];
        int childGroup = group;
        if (Canvas* canvas = child.parts.canvas) {
            if (!canvas->IsEnabled()) {
                continue;
            }
            if (canvas->overrideSorting) {
                childGroup = p.newGroup(canvas->sortingOrder);
            }
        }
        UiNode childNode = PlaceChild(node, child.parts.rect, child.object->GetTransform());
        visit(*child.object, child.parts, childNode, childGroup, p);
    }
    p.children.resize(first);
}

}  // namespace

void ForgetKnownParts() {
    knownParts().clear();
}

namespace {

// Lays out everything under p.roots, back to front.
const std::vector<PlacedGraphic>& runPass(Pass& p) {
    p.groupOrders.clear();
    p.found.clear();
    p.children.clear();
    for (Canvas* canvas : p.roots) {
        Object& root = canvas->Owner();
        int group = p.newGroup(canvas->sortingOrder);
        visit(root, partsOf(root), RootCanvasNode(*canvas), group, p);
    }
    // Canvases by sorting order, ties in the order they were met; each canvas's graphics stay in
    // hierarchy order (sorted by the canvas's rank). The index breaks ties, which makes the sort
    // stable without the buffer std::stable_sort would allocate.
    std::vector<int>& byOrder = p.byOrder;
    byOrder.resize(p.groupOrders.size());
    for (size_t i = 0; i < byOrder.size(); ++i) {
        byOrder[i] = static_cast<int>(i);
    }
    std::sort(byOrder.begin(), byOrder.end(), [&](int a, int b) {
        return p.groupOrders[a] != p.groupOrders[b] ? p.groupOrders[a] < p.groupOrders[b] : a < b;
    });
    std::vector<int>& rank = p.rank;
    rank.resize(p.groupOrders.size());
    for (size_t r = 0; r < byOrder.size(); ++r) {
        rank[byOrder[r]] = static_cast<int>(r);
    }
    std::vector<size_t>& start = p.start;
    start.assign(p.groupOrders.size() + 1, 0);
    for (const auto& [group, placed] : p.found) {
        ++start[rank[group] + 1];
    }
    for (size_t r = 1; r < start.size(); ++r) {
        start[r] += start[r - 1];
    }
    p.ordered.resize(p.found.size());
    for (const auto& [group, placed] : p.found) {
        p.ordered[start[rank[group]]++] = placed;
    }
    return p.ordered;
}

}  // namespace

const std::vector<PlacedGraphic>& UpdateLayout() {
    Pass& p = pass();
    Canvas::RootCanvases(p.roots);
    return runPass(p);
}

std::vector<PlacedGraphic> LayoutOutsideWorld(Canvas& rootCanvas) {
    // A pass of its own: the frame's pass keeps its results for whoever reads them this frame.
    Pass p;
    p.roots = {&rootCanvas};
    return runPass(p);
}

Graphic* GraphicAt(Vec2 screenPosition) {
    return TopmostGraphicAt(UpdateLayout(), screenPosition);
}

Graphic* TopmostGraphicAt(const std::vector<PlacedGraphic>& placed, Vec2 screenPosition) {
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->screenRect.Contains(screenPosition)) {
            continue;
        }
        UiPlacement toScreen = it->node.ToScreen();
        if (toScreen.IsUpright() || it->node.rect.Contains(toScreen.Unapply(screenPosition))) {
            return it->graphic;
        }
    }
    return nullptr;
}

Vec2 PreferredSize(const Object& object, Vec2 currentSize) {
    return preferredSize(object, partsOf(object), currentSize);
}

}  // namespace engine::Ui
