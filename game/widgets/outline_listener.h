// OutlineListener: a click listener that shows an outline object while pressed and enlarges its
// own object a little. Leaving the object during a press restores it; a click afterwards still
// calls back. Registration is get-or-add on the object, the last one wins. Runs inside the UI
// event dispatch, main thread only.
#pragma once

#include <any>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_handler.h"

namespace inkhold {

class OutlineListener : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(OutlineListener)
    using OnClickCallBack = std::function<void(engine::Object& obj, const std::any& param)>;

    // `img` is the outline, shown while pressed; it must be set before the first press.
    static OutlineListener& AddCallBack(engine::Object& trans, OnClickCallBack callBack,
                                        engine::Object* img, std::any param);
    void SetClickEvent(OnClickCallBack callBack, engine::Object* img, std::any param);

    OnClickCallBack mOnClick;
    std::any mParam;
    engine::Ref<engine::Object> mOutlineImage;

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Down | engine::PointerEvents::Click |
               engine::PointerEvents::Exit;
    }
    void PointerDown(const engine::PointerEvent& event) override;
    void PointerClick(const engine::PointerEvent& event) override;
    void PointerExit(const engine::PointerEvent& event) override;

private:
    void showOutline(bool shown);
    void restore();

    engine::Vec3 mOldScale;
    // Set by the first press and kept: from then on a click or a leave restores the last scale.
    bool mIsPressing = false;
};

}  // namespace inkhold
