/*
 * Tries the UI, then casts a ray from the main camera only when no graphic was found, and labels
 * the result with its source.
 */
#include "engine/ui/pointer_pick.h"

#include <optional>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine {

PointerPick PickObjectAt(Vec2 screenPixels) {
    if (Graphic* graphic = Ui::GraphicAt(screenPixels)) {
        return {&graphic->Owner(), PickedFrom::Ui};
    }
    Camera* camera = Camera::Main();
    // Without a main camera the pick stays empty, just as when the ray hits nothing.
    if (camera == nullptr) {
        return {};
    }
    std::optional<RaycastHit> hit = Physics::Raycast(camera->ScreenPointToRay(screenPixels),
                                                     camera->farClipPlane, camera->cullingMask);
    if (!hit) {
        return {};
    }
    return {hit->object, PickedFrom::World};
}

}  // namespace engine
