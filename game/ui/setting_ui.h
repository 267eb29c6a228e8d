// SettingUI: the vibration and sound switches, kept in stored settings, and a return button.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace inkhold {

class SettingUI : public UIBase {
    ENGINE_COMPONENT(SettingUI)
    engine::Ref<engine::Object> ReturnBtn;
    engine::Ref<engine::Object> ShakeToggle;
    engine::Ref<engine::Object> SoundToggle;

    void OnOpen(const std::vector<std::any>& param) override;

private:
    void onReturnBtnClicked(engine::Object& trans, const std::any& param);
    void onShakeValueChanged(engine::Object& trans, const std::any& param, bool v);
    void onSoundValueChanged(engine::Object& trans, const std::any& param, bool v);
};

}  // namespace inkhold
