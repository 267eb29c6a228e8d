// SliderListener: reports the value of the slider on its object when the finger lifts, with the
// object and the parameter stored at the first registration; values while dragging and values
// set by code report nothing. The first registration stays for the listener's life. Reports come
// inside the UI event dispatch; main thread only.
#pragma once

#include <any>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Slider;
}

namespace inkhold {

class SliderListener : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(SliderListener)
    using ValueChangeCallBack =
        std::function<void(engine::Object& trans, const std::any& param, float value)>;

    // The listener of `trans` (attached when it has none), initialised with these unless it was
    // initialised before.
    static SliderListener& SetSliderListenerCallBack(engine::Object& trans,
                                                     ValueChangeCallBack callBack, std::any param);
    // Only the first call acts: it stores the callback and the parameter and takes the slider of
    // the object, attaching one when there is none.
    void Init(ValueChangeCallBack callBack, std::any param);
    // Moves the slider; the callback is not called.
    void SetValue(float v);

    ValueChangeCallBack CallBack;
    std::any Param;

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Up;
    }
    void PointerUp(const engine::PointerEvent& event) override;

private:
    engine::Ref<engine::Slider> mSlider;
    bool mIsInited = false;
};

}  // namespace inkhold
