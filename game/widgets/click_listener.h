// ClickListener: the button of every screen. A press enlarges its object by a tenth, the click
// restores the scale and calls the click callback with the object and the parameter stored at
// registration. Switched off, it ignores presses and clicks and draws its graphics grey.
// Registration is get-or-add on the object, and the last registration wins. Runs inside the UI
// event dispatch, main thread only.
#pragma once

#include <any>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace inkhold {

class ClickListener : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(ClickListener)
    using OnClickCallBack = std::function<void(engine::Object& obj, const std::any& param)>;

    // The listener of `trans` (attached when it has none) with this callback and parameter,
    // switched on. Does not bring back materials or a button switched off by SetEnable(false).
    static ClickListener& AddCallBack(engine::Object& trans, OnClickCallBack callBack,
                                      std::any param);
    // Replaces the callback and the parameter; whether the listener is on stays as it was.
    void SetClickEvent(OnClickCallBack callBack, std::any param);
    // On: the button component (if any) on, and the graphics of the object and its active
    // descendants back to the materials they had when switched off. Off: the button component
    // off and those graphics drawn with one new grey material. Each switch-off remembers the
    // materials the graphics have then: switched off twice, the grey is what comes back.
    void SetEnable(bool isEnable);

    OnClickCallBack mOnClick;
    std::any mParam;
    // Off until registered in code; a listener placed in a scene starts as set there.
    bool Enable = false;

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Down | engine::PointerEvents::Click;
    }
    void PointerDown(const engine::PointerEvent& event) override;
    void PointerClick(const engine::PointerEvent& event) override;

private:
    // The material of each greyed graphic, by the graphic's object (one graphic per object).
    std::vector<std::pair<engine::Ref<engine::Object>, engine::UiMaterial>> mMats;
    engine::Vec3 mOldScale;
};

// The press feedback shared by the click listeners: remembers the object's local scale and
// enlarges it by `factor`; the remembered scale is returned.
engine::Vec3 EnlargeForPress(engine::Object& button, float factor);

}  // namespace inkhold
