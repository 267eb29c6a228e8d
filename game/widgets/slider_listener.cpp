/*
 * Passes a slider's value to a callback when the pointer is released. Init stores the callback and
 * a handle to the slider; SetValue needs that handle, while PointerUp can also look the slider up
 * itself.
 */
#include "game/widgets/slider_listener.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"

namespace inkhold {

SliderListener& SliderListener::SetSliderListenerCallBack(engine::Object& trans,
                                                          ValueChangeCallBack callBack,
                                                          std::any param) {
    SliderListener& listener = *trans.GetOrAddComponent<SliderListener>();
    // On a listener that is already initialised, Init returns early and the new callback and
    // parameter are dropped.
    listener.Init(std::move(callBack), std::move(param));
    return listener;
}

void SliderListener::Init(ValueChangeCallBack callBack, std::any param) {
    // Even an empty callback uses up the single registration.
    if (mIsInited) {
        return;
    }
    CallBack = std::move(callBack);
    Param = std::move(param);
    mIsInited = true;
    mSlider = Owner().GetOrAddComponent<engine::Slider>();
}

void SliderListener::SetValue(float v) {
    if (engine::Slider* slider = mSlider.get()) {
        slider->SetValue(v);
        return;
    }
    engine::Log::Error(engine::Str("SliderListener.SetValue on \"", Owner().Name(),
                                   "\": not initialised, no slider to set"));
}

void SliderListener::PointerUp(const engine::PointerEvent&) {
    if (!CallBack) {
        return;
    }
    // CallBack is a public field and can be set without Init, which leaves no stored handle; the
    // slider is then looked up on the object but not attached.
    engine::Slider* slider = mSlider ? mSlider.get() : Owner().GetComponent<engine::Slider>();
    if (slider == nullptr) {
        engine::Log::Error(
            engine::Str("SliderListener on \"", Owner().Name(), "\": the object has no Slider"));
        return;
    }
    // Copies: the callback may register others while it runs.
    ValueChangeCallBack callBack = CallBack;
    std::any param = Param;
    callBack(Owner(), param, slider->Value());
}

}  // namespace inkhold
