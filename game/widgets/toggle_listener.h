// ToggleListener: reports every real change of the toggle on its object (by a click or by code)
// to one callback with the object, the parameter stored at registration and the new on-state.
// In a toggle group the toggle going off reports before the one coming on. Registration is
// get-or-add, the last one wins. Reports come inside the toggle's notification; main thread only.
#pragma once

#include <any>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Toggle;
}

namespace inkhold {

class ToggleListener : public engine::Behaviour {
    ENGINE_COMPONENT(ToggleListener)
    using OnToggleCallBack =
        std::function<void(engine::Object& obj, const std::any& param, bool v)>;

    // The object must carry a toggle.
    static ToggleListener& SetToggleCallBack(engine::Object& trans, OnToggleCallBack callBack,
                                             std::any param);
    // Calls the callback at once as if the toggle had changed to `v`; the callback must be set.
    void CallBack(bool v);

    // Takes the toggle of its object and listens to it.
    void Created() override;
    void Destroyed() override;

private:
    void onToggleChanged(bool v);

    OnToggleCallBack mCallBack;
    std::any mParam;
    engine::Ref<engine::Toggle> mToggle;
    int mToggleListenerId = 0;
};

}  // namespace inkhold
