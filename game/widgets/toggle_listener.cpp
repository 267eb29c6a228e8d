/*
 * Connects a toggle's change event to one replaceable callback. Created subscribes once and
 * Destroyed unsubscribes by the stored id; registration only swaps the callback and parameter,
 * which are read at each notification. CallBack sends a value down the same path without touching
 * the toggle.
 */
#include "game/widgets/toggle_listener.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/toggle.h"

namespace inkhold {

ToggleListener& ToggleListener::SetToggleCallBack(engine::Object& trans, OnToggleCallBack callBack,
                                                  std::any param) {
    ToggleListener& listener = *trans.GetOrAddComponent<ToggleListener>();
    // No new subscription is made here: the one from Created picks up the new callback at the next
    // change.
    listener.mCallBack = std::move(callBack);
    listener.mParam = std::move(param);
    return listener;
}

void ToggleListener::Created() {
    engine::Toggle* toggle = Owner().GetComponent<engine::Toggle>();
    if (toggle == nullptr) {
        engine::Log::Error(
            engine::Str("ToggleListener on \"", Owner().Name(), "\": the object has no Toggle"));
        return;
    }
    mToggle = toggle;
    // The toggle may outlive this listener: it calls through a handle, never a bare pointer.
    engine::Ref<ToggleListener> self(this);
    // The id is kept because Destroyed needs it to remove exactly this subscription.
    mToggleListenerId = toggle->onValueChanged.AddListener([self](bool v) {
        if (ToggleListener* listener = self.get()) {
            listener->onToggleChanged(v);
        }
    });
}

void ToggleListener::Destroyed() {
    // The handle is empty if Created found no toggle, and then there is no subscription to remove.
    if (engine::Toggle* toggle = mToggle.get()) {
        toggle->onValueChanged.RemoveListener(mToggleListenerId);
    }
}

void ToggleListener::onToggleChanged(bool v) {
    // Changes that arrive before a callback is registered are dropped without a message, unlike a
    // direct call to CallBack.
    if (mCallBack) {
        // Copies: the callback may register another one on this toggle while it runs.
        OnToggleCallBack callBack = mCallBack;
        std::any param = mParam;
        callBack(Owner(), param, v);
    }
}

void ToggleListener::CallBack(bool v) {
    if (!mCallBack) {
        engine::Log::Error(engine::Str("ToggleListener.CallBack on \"", Owner().Name(),
                                       "\": no callback registered"));
        return;
    }
    onToggleChanged(v);
}

}  // namespace inkhold
