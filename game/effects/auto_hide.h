// AutoHide: destroys its object (NeedDestroy) or switches it off, HideTime seconds of real time
// after it was last enabled, so that pauses and slow motion do not hold it. Enabling the object
// again starts a new delay, which is how a reused object hides again.
#pragma once

#include "engine/core/behaviour.h"

namespace inkhold {

class AutoHide : public engine::Behaviour {
    ENGINE_COMPONENT(AutoHide)
    float HideTime = 5;  // seconds of real time
    bool NeedDestroy = true;

    void Enabled() override;
    void FrameTick() override;

private:
    float mStartTime = 0;  // real time when last enabled
};

}  // namespace inkhold
