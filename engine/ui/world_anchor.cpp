/*
 * Converts a screen point into an anchoredPosition by undoing the parent's placement, then
 * subtracting the point that the anchors and pivot already give. PlaceNow feeds the target's
 * projected position through that conversion and adds CanvasOffset on top.
 */
#include "engine/ui/world_anchor.h"

#include "engine/core/error.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void PlaceAtScreenPoint(Object& uiObject, Vec2 screenPoint) {
    auto* rect = uiObject.GetComponent<RectTransform>();
    Object* parent = uiObject.Parent();
    if (rect == nullptr || parent == nullptr) {
        throw EngineError("\"" + uiObject.Name() +
                          "\" needs a RectTransform and a parent to be placed on screen");
    }
    UiNode parentNode = Ui::NodeOf(*parent);
    Vec2 local = parentNode.ToScreen().Unapply(screenPoint);
    Vec2 size = parentNode.rect.Size();
    Vec2 anchorLow = parentNode.rect.min + Mul(rect->anchorMin, size);
    Vec2 anchorHigh = parentNode.rect.min + Mul(rect->anchorMax, size);
    // In a parent from (0, 0) to (200, 100) with both anchors at (0.5, 0.5) this is (100, 50), so
    // a local point (130, 50) gives the anchored position (30, 0).
    Vec2 reference = anchorLow + Mul(anchorHigh - anchorLow, rect->pivot);
    rect->anchoredPosition = local - reference;
}

bool WorldAnchor::PlaceNow() {
    Camera* camera = Camera::Main();
    if (!Target || camera == nullptr) {
        return false;
    }
    Vec3 screen = camera->WorldToScreenPoint(Target->GetTransform().Position());
    PlaceAtScreenPoint(Owner(), {screen.x, screen.y});
    auto* rect = Owner().GetComponent<RectTransform>();
    // PlaceAtScreenPoint has just overwritten the position, so the offset does not pile up over
    // frames.
    rect->anchoredPosition = rect->anchoredPosition + CanvasOffset;
    return true;
}

WorldAnchor& AnchorOverWorldObject(Object& uiObject, Object& target, Vec2 canvasOffset) {
    WorldAnchor& anchor = *uiObject.GetOrAddComponent<WorldAnchor>();
    anchor.Target = &target;
    anchor.CanvasOffset = canvasOffset;
    anchor.PlaceNow();
    return anchor;
}

}  // namespace engine
