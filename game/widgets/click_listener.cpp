/*
 * Gives an object press feedback, a click callback and a greyed-out state. AddCallBack finds or
 * attaches the listener and stores the callback with its parameter; PointerDown then enlarges the
 * object and keeps its old scale for PointerClick to restore. `Enable` gates both events, while
 * SetEnable also changes the button component and the materials.
 */
#include "game/widgets/click_listener.h"

#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace inkhold {
namespace {
constexpr float kPressScale = 1.1f;
constexpr const char* kGreyShader = "UI/ImageGreyShader";
}  // namespace

engine::Vec3 EnlargeForPress(engine::Object& button, float factor) {
    engine::Transform& transform = button.GetTransform();
    // Read before the change, as the caller needs the old scale to undo it.
    const engine::Vec3 scale = transform.LocalScale();
    transform.SetLocalScale(scale * factor);
    return scale;
}

ClickListener& ClickListener::AddCallBack(engine::Object& trans, OnClickCallBack callBack,
                                          std::any param) {
    ClickListener& listener = *trans.GetOrAddComponent<ClickListener>();
    listener.mOnClick = std::move(callBack);
    listener.mParam = std::move(param);
    listener.Enable = true;
    return listener;
}

void ClickListener::SetClickEvent(OnClickCallBack callBack, std::any param) {
    mOnClick = std::move(callBack);
    mParam = std::move(param);
}

void ClickListener::SetEnable(bool isEnable) {
    Enable = isEnable;
    if (auto* button = Owner().GetComponent<engine::Button>()) {
        button->SetEnabled(isEnable);
    }
    const std::vector<engine::Graphic*> graphics =
        Owner().GetComponentsInChildren<engine::Graphic>();
    if (isEnable) {
        for (engine::Graphic* graphic : graphics) {
            engine::Ref<engine::Object> key(&graphic->Owner());
            auto remembered = std::find_if(mMats.begin(), mMats.end(), [&key](const auto& entry) {
                return entry.first == key;
            });
            // A graphic that was not greyed by this listener keeps the material it has.
            if (remembered != mMats.end()) {
                // The entry stays in `mMats` until the next switch-off, so switching on again
                // applies the same material once more.
                graphic->material = remembered->second;
            }
        }
        return;
    }
    // Drops what an earlier switch-off stored, so each graphic has one entry, taken from this
    // pass.
    mMats.clear();
    // A new grey material on every switch-off, shared by all the graphics of this one.
    const engine::UiMaterial grey{kGreyShader};
    for (engine::Graphic* graphic : graphics) {
        // Stored before the grey overwrites it; in the other order the grey would be remembered.
        mMats.emplace_back(&graphic->Owner(), graphic->material);
        graphic->material = grey;
    }
}

void ClickListener::PointerDown(const engine::PointerEvent&) {
    if (!Enable) {
        return;
    }
    mOldScale = EnlargeForPress(Owner(), kPressScale);
}

void ClickListener::PointerClick(const engine::PointerEvent&) {
    if (!Enable) {
        return;
    }
    // Restored before the callback, which thus sees the button at its resting size: 1 became 1.1
    // on the press and is 1 again here.
    GetTransform().SetLocalScale(mOldScale);
    if (mOnClick) {
        // Copies: the callback may register another one on this very button while it runs.
        OnClickCallBack callBack = mOnClick;
        // Copied too, because a new registration replaces `mParam` and would change the value the
        // running callback refers to.
        std::any param = mParam;
        callBack(Owner(), param);
    }
}

}  // namespace inkhold
