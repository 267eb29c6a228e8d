// ProccessBar: a progress bar over the filled image on its object. SetProccess gives a target
// between 0 and 1; the fill then moves there at a constant speed chosen so that a change from the
// last reached value takes `ChangeTime` seconds, and `CallBack` hears when the target is reached.
// A new target during a change redirects it from where the bar stands. The owner holds the
// callback and its parameter. Frame time; main thread only.
#pragma once

#include <any>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace inkhold {

class ProccessBar : public engine::Behaviour {
    ENGINE_COMPONENT(ProccessBar)
    using OnChangeEndCallBack = std::function<void(engine::Object& trans, const std::any& param)>;

    // Starts (or redirects) a change to `value`, clamped to 0..1.
    void SetProccess(float value);
    // Empties the bar at once: 0 becomes the fill, the last reached value and the target. A change
    // under way keeps its speed, so a falling one ends at 0 on the next tick and a rising one
    // climbs on until the next SetProccess.
    void RevertToZero();

    OnChangeEndCallBack CallBack;
    std::any Param;
    // The fill shown now; the image's fill amount when the bar was made.
    float Value = 0;
    float ChangeTime = 1;

    void Created() override;
    void FrameTick() override;

private:
    engine::Ref<engine::Image> mImg;
    // The last reached value: changes are timed from it.
    float mOldValue = 0;
    // The target.
    float mCurValue = 0;
    // Signed, fill per second.
    float mSpeed = 0;
    bool mNeedProccessing = false;
};

}  // namespace inkhold
