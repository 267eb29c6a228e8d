// BlinOutArea: makes an image pulse, its opacity falling from 1 to 0.5 and rising back, again and
// again, by equal steps of Speed × frame time per frame tick. The step is taken anew only at the
// two turning points, and an opacity within rounding of a turning point lands on it, so a sweep
// takes the same whole number of steps every time. Frame clock; the image is set in the scene.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace inkhold {

class BlinOutArea : public engine::Behaviour {
    ENGINE_COMPONENT(BlinOutArea)
    engine::Ref<engine::Image> Img;
    // Opacity change per second. Placed without a value, the image still blinks, once a second.
    float Speed = 1;

    void FirstFrame() override;
    void FrameTick() override;

private:
    // Logs once that there is no image; false then.
    bool hasImage();
    void setAlpha(float alpha);

    float mInt = 0;  // the step of each tick: positive while fading, negative while returning
    bool mMissingReported = false;
};

}  // namespace inkhold
