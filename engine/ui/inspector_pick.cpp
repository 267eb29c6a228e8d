/*
 * Finds the object under a screen point, trying the UI first and casting a ray from the main
 * camera into the world only when no raycast-target graphic is hit.
 */
#include "engine/ui/inspector_pick.h"

#include <optional>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine {

InspectorPick PickObjectAt(Vec2 screenPixels) {
    const std::vector<Ui::PlacedGraphic>& placed = Ui::UpdateLayout();
    if (Graphic* graphic = Ui::TopmostGraphicAt(placed, screenPixels)) {
        InspectorPick pick{&graphic->Owner(), PickedFrom::Ui, {}, {}};
        // The hit test returns only the graphic, so its placed rectangle is looked up here.
        for (const Ui::PlacedGraphic& p : placed) {
            if (p.graphic == graphic) {
                pick.screenRect = p.screenRect;
            }
        }
        return pick;
    }
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return {};
    }
    // Limited to the camera's far plane and culling mask.
    std::optional<RaycastHit> hit = Physics::Raycast(camera->ScreenPointToRay(screenPixels),
                                                     camera->farClipPlane, camera->cullingMask);
    if (!hit) {
        return {};
    }
    return {hit->object, PickedFrom::World, {}, hit->point};
}

}  // namespace engine
