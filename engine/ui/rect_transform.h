// RectTransform: the rectangle of a UI object inside its parent's rectangle. The anchors are
// fractions of the parent's rectangle; the pivot sits at anchoredPosition from the anchors' point;
// the size is the anchors' span plus sizeDelta. The object's Transform scales and turns the
// rectangle about its pivot (its local scale and rotation, seen straight on); the Transform's
// position is not used by the UI: move UI objects with anchoredPosition or SetScreenPosition.
// Rectangles are computed from the parent chain when asked; main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/placement.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Object;
class Transform;

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // [SECTION] Computed rectangles
    // In the object's own units with the pivot at the origin (before its own scale).
    UiRect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    // In the units of its root canvas (the reference layout), origin at the screen's bottom-left.
    UiRect CanvasRect() const;
    // In screen pixels, origin at the bottom-left (the upright bounds, when turned).
    UiRect ScreenRect() const;
    // Where the pivot is on the screen.
    Vec2 ScreenPosition() const;
    Vec2 ScreenToLocal(Vec2 screen) const;

    // [SECTION] Changing it
    // Keeps the anchors and the pivot's place; sets sizeDelta so that the size comes out as given.
    void SetSize(Vec2 size);
    void SetWidth(float width);
    void SetHeight(float height);
    // Anchors 0..1, zero offsets: the rectangle covers its parent's exactly.
    void StretchOverParent();
    // Moves the pivot to a screen point (changes anchoredPosition only).
    void SetScreenPosition(Vec2 screen);
    // Moves the object under `parent` (null: top level). With keepWorldPlacement the rectangle
    // stays where it is on the screen, at the same size, scale and turn (anchors kept; offsets,
    // local scale and the turn about z recomputed); otherwise the rectangle's values stay and it
    // moves with its new parent.
    void SetParent(Object* parent, Placement placement);
};

// [SECTION] Placement
// Where one UI object sits: its rectangle in its own units, the map from those units to canvas
// units, and the canvas's scale factor (screen pixels per canvas unit).
struct UiNode {
    UiRect rect;
    UiPlacement toCanvas;
    float scaleFactor = 1;

    UiPlacement ToScreen() const { return toCanvas.Scaled(scaleFactor); }
    UiRect CanvasRect() const { return toCanvas.Apply(rect); }
    UiRect ScreenRect() const { return ToScreen().Apply(rect); }
};

namespace Ui {
// The node of a root canvas: its area (Canvas::CanvasArea) in the canvas's reference units.
UiNode RootCanvasNode(const Canvas& canvas);
// The size a child's rectangle has inside a parent rectangle of `parentSize`.
Vec2 SizeInParent(const RectTransform& rect, Vec2 parentSize);
// A child inside `parent`, scaled and turned by its Transform. Without a RectTransform the child
// covers its parent's rectangle.
UiNode PlaceChild(const UiNode& parent, const RectTransform* rect, const Transform& transform);
// Any object, computed from its chain: the topmost ancestor with a Canvas is the root canvas;
// outside any canvas the top object sits in a screen-sized parent at one unit per pixel.
UiNode NodeOf(const Object& object);
}  // namespace Ui

}  // namespace engine
