#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen_bleed.h"

namespace engine {
namespace {
// Outside every canvas: the screen itself, one unit per pixel.
UiNode screenNode() {
    UiNode node;
    node.rect = {{0, 0},
                 {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
    return node;
}

// The node the object's own rectangle is placed in; null when the object is a root canvas, whose
// rectangle is the screen whatever its parent.
bool parentNodeOf(const Object& object, UiNode& out) {
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return false;
    }
    out = object.Parent() ? Ui::NodeOf(*object.Parent()) : screenNode();
    return true;
}

// Where the pivot sits in the parent's units before anchoredPosition moves it.
Vec2 anchorPoint(const RectTransform& rect, const UiRect& parent) {
    Vec2 low = parent.min + Mul(parent.Size(), rect.anchorMin);
    Vec2 span = Mul(parent.Size(), rect.anchorMax - rect.anchorMin);
    return low + Mul(span, rect.pivot);
}

Vec2 linearUnapply(const UiPlacement& map, Vec2 v) {
    return map.Unapply(map.offset + v);
}

float length(Vec2 v) {
    return std::hypot(v.x, v.y);
}
}  // namespace

namespace Ui {
UiNode RootCanvasNode(const Canvas& canvas) {
    UiRect area = canvas.CanvasArea();
    Vec2 size = area.Size();
    UiNode node;
    node.rect = {size * -0.5f, size * 0.5f};
    node.toCanvas = {area.Center(), {1, 0}, {0, 1}};
    node.scaleFactor = canvas.ScaleFactor();
    return node;
}

Vec2 SizeInParent(const RectTransform& rect, Vec2 parentSize) {
    return Mul(rect.anchorMax - rect.anchorMin, parentSize) + rect.sizeDelta;
}

UiNode PlaceChild(const UiNode& parent, const RectTransform* rect, const Transform& transform) {
    if (rect == nullptr) {
        return parent;
    }
    Vec2 parentSize = parent.rect.Size();
    Vec2 size = Mul(parentSize, rect->anchorMax - rect->anchorMin) + rect->sizeDelta;
    Vec2 pivotInParent = anchorPoint(*rect, parent.rect) + rect->anchoredPosition;

    Vec3 scale = transform.LocalScale();
    Vec2 axisX{scale.x, 0};
    Vec2 axisY{0, scale.y};
    if (Quat turn = transform.LocalRotation(); !(turn == Quat::Identity())) {
        // Seen straight on: a turn about z spins the rectangle, one about x or y narrows it.
        Vec3 x = turn * Vec3{scale.x, 0, 0};
        Vec3 y = turn * Vec3{0, scale.y, 0};
        axisX = {x.x, x.y};
        axisY = {y.x, y.y};
    }

    UiNode child;
    child.rect.min = Vec2{} - Mul(rect->pivot, size);
    child.rect.max = child.rect.min + size;
    child.toCanvas = parent.toCanvas.Then(pivotInParent, axisX, axisY);
    child.scaleFactor = parent.scaleFactor;
    return child;
}

UiNode NodeOf(const Object& object) {
    // Kept between calls: world-anchored UI asks every frame, and a steady frame allocates
    // nothing. Nothing below calls back into NodeOf.
    static std::vector<const Object*> chain;
    chain.clear();
    int rootCanvasAt = -1;
    for (const Object* o = &object; o != nullptr; o = o->Parent()) {
        chain.push_back(o);
        if (o->GetComponent<Canvas>() != nullptr) {
            rootCanvasAt = static_cast<int>(chain.size()) - 1;
        }
    }
    UiNode node;
    int next;
    if (rootCanvasAt >= 0) {
        node = RootCanvasNode(*chain[rootCanvasAt]->GetComponent<Canvas>());
        next = rootCanvasAt - 1;
    } else {
        node = screenNode();
        next = static_cast<int>(chain.size()) - 1;
    }
    for (int i = next; i >= 0; --i) {
        node = PlaceChild(node, chain[i]->GetComponent<RectTransform>(), chain[i]->GetTransform());
    }
    // Only the object's own rectangle bleeds: its children are placed in the unbled one.
    if (const auto* bleed = object.GetComponent<ScreenBleed>();
        bleed && bleed->IsEnabled() && next >= 0) {
        node = Bleed(node, *bleed);
    }
    return node;
}
}  // namespace Ui

UiRect RectTransform::LocalRect() const {
    return Ui::NodeOf(Owner()).rect;
}

UiRect RectTransform::CanvasRect() const {
    return Ui::NodeOf(Owner()).CanvasRect();
}

UiRect RectTransform::ScreenRect() const {
    return Ui::NodeOf(Owner()).ScreenRect();
}

Vec2 RectTransform::ScreenPosition() const {
    return Ui::NodeOf(Owner()).ToScreen().offset;
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    return Ui::NodeOf(Owner()).ToScreen().Unapply(screen);
}

void RectTransform::SetSize(Vec2 size) {
    UiNode parent;
    if (!parentNodeOf(Owner(), parent)) {
        return;
    }
    sizeDelta = size - Mul(anchorMax - anchorMin, parent.rect.Size());
}

void RectTransform::SetWidth(float width) {
    SetSize({width, Size().y});
}

void RectTransform::SetHeight(float height) {
    SetSize({Size().x, height});
}

void RectTransform::StretchOverParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::SetScreenPosition(Vec2 screen) {
    UiNode parent;
    if (parentNodeOf(Owner(), parent)) {
        anchoredPosition = parent.ToScreen().Unapply(screen) - anchorPoint(*this, parent.rect);
    }
}

void RectTransform::SetParent(Object* parent, Placement placement) {
    Object& self = Owner();
    if (placement == Placement::KeepLocal) {
        self.SetParent(parent, engine::Placement::KeepLocal);
        return;
    }
    UiNode before = Ui::NodeOf(self);
    UiPlacement beforeOnScreen = before.ToScreen();
    self.SetParent(parent, engine::Placement::KeepLocal);
    UiNode parentNode;
    if (self.Parent() != parent || !parentNodeOf(self, parentNode)) {
        return;  // refused (the object logged why), or a root canvas, which always covers the
                 // screen
    }
    UiPlacement parentOnScreen = parentNode.ToScreen();
    // The object's own axes in its new parent's units give its scale and its turn about z.
    Vec2 axisX = linearUnapply(parentOnScreen, beforeOnScreen.axisX);
    Vec2 axisY = linearUnapply(parentOnScreen, beforeOnScreen.axisY);
    bool mirrored = axisX.x * axisY.y - axisX.y * axisY.x < 0;
    Transform& transform = self.GetTransform();
    transform.SetLocalScale(
        {length(axisX), mirrored ? -length(axisY) : length(axisY), transform.LocalScale().z});
    float turn = std::atan2(axisX.y, axisX.x) * kRadToDeg;
    transform.SetLocalRotation(turn == 0 ? Quat::Identity() : Quat::AngleAxis(turn, {0, 0, 1}));

    sizeDelta = before.rect.Size() - Mul(parentNode.rect.Size(), anchorMax - anchorMin);
    anchoredPosition =
        parentOnScreen.Unapply(beforeOnScreen.offset) - anchorPoint(*this, parentNode.rect);
}

}  // namespace engine
