// AutoFlyItem: one copy of a reward item on its way to a counter, owned by its AutoFlyTo. It jumps
// along two curves for Duration s of real time (a pause does not hold it), then flies at Speed on
// frame time and ends within 100 units of the target or the step after passing it.
#pragma once

#include <functional>

#include "engine/anim/curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/fields.h"

namespace inkhold {

class AutoFlyItem : public engine::Behaviour {
    ENGINE_COMPONENT(AutoFlyItem)
    enum class State { None = 0, Jump = 1, Fly = 2 };
    using EndCallBack = std::function<void(engine::Object& item)>;

    // Closer than this to the target, the flight is over.
    static constexpr float kArrivalDistance = 100;

    State CurState = State::None;
    engine::Ref<engine::Object> Target;
    float Speed = 200;  // units per second
    EndCallBack OnEnd;
    // Seconds since the jump started to offset factors, scaled by XJumpScale and YJumpScale.
    engine::Curve XJumpCurve;
    float XJumpScale = 100;
    engine::Curve YJumpCurve;
    float YJumpScale = 100;
    float Duration = 1;  // seconds of the jump

    // Starts the jump where the item is now.
    void StartJump();
    void FrameTick() override { moving(); }

private:
    void moving();
    void finish();

    double mJumpStartTime = 0;
    engine::Vec3 mJumpStartPos;
    float mLastDistance = -1;  // -1: no flight step made yet
};

}  // namespace inkhold

ENGINE_ENUM_NAMES(inkhold::AutoFlyItem::State, "None", "Jump", "Fly")
