// UpdateComponent: a throttled periodic callback. Every TimeFrame seconds of frame time it calls
// CallBack with its object, Param and the time covered, a whole number of intervals (a slow frame
// covers several in one call; the rest carries over). The first tick after enabling calls back.
#pragma once

#include <any>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace inkhold {

class UpdateComponent : public engine::Behaviour {
    ENGINE_COMPONENT(UpdateComponent)
    using UpdateCallBack =
        std::function<void(engine::Object& trans, const std::any& param, float deltaTime)>;

    UpdateCallBack CallBack;
    std::any Param;
    float TimeFrame = 0.5f;  // seconds between calls

    void Enabled() override;
    void FrameTick() override;

private:
    float mTimeCount = 0;
};

}  // namespace inkhold
