// GuideClick: sits on a guide overlay. A click on it first fires the click callback of the
// ClickListener on the object the guide points at (or the first one among its active
// descendants), whether that listener is on or not and without its press feedback, then its own
// callback. Without a callback of its own it does nothing. Registration is get-or-add, the last
// one wins. Runs inside the UI event dispatch, main thread only.
#pragma once

#include <any>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handler.h"

namespace inkhold {

class GuideClick : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(GuideClick)
    using OnClickCallBack = std::function<void(engine::Object& obj, const std::any& param)>;

    static GuideClick& AddCallBack(engine::Object& trans, engine::Object* target,
                                   OnClickCallBack callBack, std::any param);
    void SetClickEvent(engine::Object* target, OnClickCallBack callBack, std::any param);

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Click;
    }
    void PointerClick(const engine::PointerEvent& event) override;

private:
    OnClickCallBack mOnClick;
    std::any mParam;
    engine::Ref<engine::Object> mTarget;
};

}  // namespace inkhold
