/*
 * Play stamps the start time, and each tick while playing turns the curve's value into a position,
 * axis by axis, through one small helper. The result goes either to the UI rectangle or to the
 * transform, never to both in one tick.
 */
#include "game/effects/position_anim.h"

#include "engine/core/object.h"
#include "engine/time/clock.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

void PositionAnim::Play() {
    BaseAnim::Play();
    mStartTime = engine::Time::PhysicsTime();
}

void PositionAnim::Enabled() {
    if (PlayOnAwake) {
        // Goes through Play instead of only stamping the time, because FrameTick does nothing
        // while mIsPlaying is false.
        Play();
    }
}

void PositionAnim::FrameTick() {
    if (!mIsPlaying) {
        return;
    }
    std::optional<float> v = animatedValue(mStartTime, DelayTime);
    if (!v) {
        return;
    }
    // With a value of 0.5, a scale of 200 and an offset of 10, a driven axis is put at 110. An
    // axis not driven that stands at 30 goes to 40, then to 50 on the next tick.
    auto drive = [&v](bool driven, float scale, float current, float offset) {
        return (driven ? *v * scale : current) + offset;
    };
    if (UI) {
        auto* rect = Owner().GetComponent<engine::RectTransform>();
        if (rect == nullptr) {
            reportMissing("UI rectangle to move");
            return;
        }
        engine::Vec2 position = rect->anchoredPosition;
        // The anchored position has two axes, so DoZ and the z parts of PosScale and Offset have
        // no effect here.
        rect->anchoredPosition = {drive(DoX, PosScale.x, position.x, Offset.x),
                                  drive(DoY, PosScale.y, position.y, Offset.y)};
        return;
    }
    engine::Vec3 position = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({drive(DoX, PosScale.x, position.x, Offset.x),
                                     drive(DoY, PosScale.y, position.y, Offset.y),
                                     drive(DoZ, PosScale.z, position.z, Offset.z)});
}

}  // namespace inkhold
