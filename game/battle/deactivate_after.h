// DeactivateAfter: switches its own object off `Delay` seconds of game time after the object was
// last switched on. Puts a shown effect (a dragon's breath) away again; the effect pool's
// AutoHideEffect does the same for pooled effects on real time. Frame clock.
#pragma once

#include "engine/core/behaviour.h"

namespace inkhold {

class DeactivateAfter : public engine::Behaviour {
    ENGINE_COMPONENT(DeactivateAfter)
    float Delay = 1;

    void Enabled() override;
    void FrameTick() override;

private:
    double mShownAt = 0;
};

}  // namespace inkhold
