/*
 * Turns pointer events on an object into press feedback and one stored callback. A press shows the
 * outline and saves the scale that a later click or exit puts back; a click then runs the
 * callback, while an exit only restores.
 */
#include "game/widgets/outline_listener.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/widgets/click_listener.h"

namespace inkhold {
namespace {
constexpr float kPressScale = 1.05f;
}  // namespace

OutlineListener& OutlineListener::AddCallBack(engine::Object& trans, OnClickCallBack callBack,
                                              engine::Object* img, std::any param) {
    OutlineListener& listener = *trans.GetOrAddComponent<OutlineListener>();
    listener.SetClickEvent(std::move(callBack), img, std::move(param));
    return listener;
}

void OutlineListener::SetClickEvent(OnClickCallBack callBack, engine::Object* img, std::any param) {
    mParam = std::move(param);
    mOutlineImage = img;
    mOnClick = std::move(callBack);
}

void OutlineListener::showOutline(bool shown) {
    // An empty handle is only logged, so without an outline a press still scales the object and a
    // click still calls back.
    if (engine::Object* outline = mOutlineImage.get()) {
        outline->SetActive(shown);
        return;
    }
    engine::Log::Error(engine::Str("OutlineListener on \"", Owner().Name(),
                                   "\": no outline object to ", shown ? "show" : "hide"));
}

void OutlineListener::restore() {
    GetTransform().SetLocalScale(mOldScale);
    showOutline(false);
}

void OutlineListener::PointerDown(const engine::PointerEvent&) {
    showOutline(true);
    // The returned scale is what restore() writes back, so it must be stored before mIsPressing
    // lets a click or exit restore.
    mOldScale = EnlargeForPress(Owner(), kPressScale);
    mIsPressing = true;
}

void OutlineListener::PointerClick(const engine::PointerEvent&) {
    // Restored before the callback, which therefore finds the object at its saved scale.
    if (mIsPressing) {
        restore();
    }
    if (mOnClick) {
        // Copies: the callback may register another one on this object while it runs.
        OnClickCallBack callBack = mOnClick;
        std::any param = mParam;
        callBack(Owner(), param);
    }
}

void OutlineListener::PointerExit(const engine::PointerEvent&) {
    if (mIsPressing) {
        restore();
    }
}

}  // namespace inkhold
