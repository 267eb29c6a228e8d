/*
 * Turns a point of the screen into an anchored position under the object's parent. WorldAnchor
 * projects its target through the main camera and feeds the result to PlaceAtScreenPoint, and
 * AnchorOverWorldObject sets such an anchor up and places it at once.
 */
#include "game/ui/screen_placement.h"

#include "engine/core/error.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

void PlaceAtScreenPoint(engine::Object& uiObject, engine::Vec2 screenPoint) {
    auto* rect = uiObject.GetComponent<engine::RectTransform>();
    engine::Object* parent = uiObject.Parent();
    if (rect == nullptr || parent == nullptr) {
        throw engine::EngineError("\"" + uiObject.Name() +
                                  "\" needs a RectTransform and a parent to be placed on screen");
    }
    engine::UiNode parentNode = engine::Ui::NodeOf(*parent);
    engine::Vec2 local = parentNode.ToScreen().Unapply(screenPoint);
    engine::Vec2 size = parentNode.rect.Size();
    engine::Vec2 anchorLow = parentNode.rect.min + engine::Mul(rect->anchorMin, size);
    engine::Vec2 anchorHigh = parentNode.rect.min + engine::Mul(rect->anchorMax, size);
    // An anchored position counts from the pivot's share of the way between the anchors. With a
    // parent spanning x -100 to 100 and both anchors at 0, the reference is -100, so local x 30
    // becomes 130.
    engine::Vec2 reference = anchorLow + engine::Mul(anchorHigh - anchorLow, rect->pivot);
    rect->anchoredPosition = local - reference;
}

bool WorldAnchor::PlaceNow() {
    engine::Camera* camera = engine::Camera::Main();
    if (!Target || camera == nullptr) {
        return false;
    }
    engine::Vec3 screen = camera->WorldToScreenPoint(Target->GetTransform().Position());
    PlaceAtScreenPoint(Owner(), {screen.x, screen.y});
    auto* rect = Owner().GetComponent<engine::RectTransform>();
    // PlaceAtScreenPoint overwrites the position, so the offset is added afterwards and does not
    // pile up over repeated calls.
    rect->anchoredPosition = rect->anchoredPosition + CanvasOffset;
    return true;
}

WorldAnchor& AnchorOverWorldObject(engine::Object& uiObject, engine::Object& target,
                                   engine::Vec2 canvasOffset) {
    // A second call for the same object retargets its existing anchor.
    WorldAnchor& anchor = *uiObject.GetOrAddComponent<WorldAnchor>();
    anchor.Target = &target;
    anchor.CanvasOffset = canvasOffset;
    anchor.PlaceNow();
    return anchor;
}

}  // namespace inkhold
