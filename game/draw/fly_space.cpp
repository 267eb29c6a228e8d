/*
 * Reads and writes positions in one flight space, choosing by whether the object has a
 * RectTransform, so a position read from one UI object can be given to another.
 */
#include "game/draw/fly_space.h"

#include "engine/ui/rect_transform.h"

namespace inkhold {

engine::Vec3 FlyPosition(const engine::Object& object) {
    if (object.GetComponent<engine::RectTransform>() == nullptr) {
        return object.GetTransform().Position();
    }
    engine::Vec2 pivot = engine::Ui::NodeOf(object).toCanvas.offset;
    return {pivot.x, pivot.y, object.GetTransform().LocalPosition().z};
}

void SetFlyPosition(engine::Object& object, engine::Vec3 position) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        object.GetTransform().SetPosition(position);
        return;
    }
    float scaleFactor = engine::Ui::NodeOf(object).scaleFactor;
    // Canvas units times the scale factor give screen units: at a factor of 0.5, x = 1080 becomes
    // 540.
    rect->SetScreenPosition(engine::Vec2{position.x, position.y} * scaleFactor);
    engine::Transform& transform = object.GetTransform();
    // Read after the screen position is set, so the new x and y survive when z is replaced.
    engine::Vec3 local = transform.LocalPosition();
    transform.SetLocalPosition({local.x, local.y, position.z});
}

engine::Vec3 RowPoint(engine::Vec3 centre, int index, int count, float spread) {
    if (count <= 1) {
        return centre;
    }
    // Maps the index to -1..1. With 6 points and spread 300, index 0 gives -300, index 1 gives
    // -180 and index 5 gives 300; the early return keeps count - 1 from being 0.
    float along = static_cast<float>(index) / static_cast<float>(count - 1) * 2 - 1;
    return centre + engine::Vec3{along * spread, 0, 0};
}

}  // namespace inkhold
