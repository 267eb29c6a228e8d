/*
 * Relays one click to two receivers in turn: the callback of a ClickListener found through the
 * target, then the callback registered here. Each registration replaces target, callback and
 * parameter together. When no listener is found, the click ends with an error and the second
 * receiver is not called either.
 */
#include "game/widgets/guide_click.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/widgets/click_listener.h"

namespace inkhold {

GuideClick& GuideClick::AddCallBack(engine::Object& trans, engine::Object* target,
                                    OnClickCallBack callBack, std::any param) {
    GuideClick& guide = *trans.GetOrAddComponent<GuideClick>();
    guide.SetClickEvent(target, std::move(callBack), std::move(param));
    return guide;
}

void GuideClick::SetClickEvent(engine::Object* target, OnClickCallBack callBack, std::any param) {
    mParam = std::move(param);
    mTarget = target;
    mOnClick = std::move(callBack);
}

void GuideClick::PointerClick(const engine::PointerEvent&) {
    if (!mOnClick) {
        return;
    }
    engine::Object* target = mTarget.get();
    // Looked up at each click, so a listener added under the target after registration is still
    // found.
    ClickListener* listener =
        target != nullptr ? target->GetComponentInChildren<ClickListener>() : nullptr;
    if (listener == nullptr) {
        engine::Log::Error(engine::Str("GuideClick on \"", Owner().Name(),
                                       "\": the guided object has no active ClickListener"));
        return;
    }
    // Copies: either callback may register others while it runs.
    if (ClickListener::OnClickCallBack forwarded = listener->mOnClick) {
        std::any forwardedParam = listener->mParam;
        forwarded(listener->Owner(), forwardedParam);
    }
    // Read only now, so a callback that the forwarded one has just registered on this guide is the
    // one that runs.
    OnClickCallBack own = mOnClick;
    std::any param = mParam;
    own(Owner(), param);
}

}  // namespace inkhold
