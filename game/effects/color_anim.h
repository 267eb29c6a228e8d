// ColorAnim: sets the chosen channels of the colour of the UI graphic on its object to the
// curve's value, every frame tick, on physics time. It runs whenever its time is past the delay:
// Stop() does not halt it. Needs a UI graphic on its object.
#pragma once

#include "game/effects/base_anim.h"

namespace inkhold {

class ColorAnim : public BaseAnim {
    ENGINE_COMPONENT(ColorAnim)
    float DelayTime = 0;
    bool DoR = false;
    bool DoG = false;
    bool DoB = false;
    bool DoA = false;

    // Starts the animation over from its beginning, delay included.
    void Play() override;
    void Enabled() override;
    void FrameTick() override;

private:
    double mStartTime = 0;
};

}  // namespace inkhold
