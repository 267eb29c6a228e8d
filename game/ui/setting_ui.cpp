/*
 * Shows the stored vibration and sound switches and writes each change back at once. OnOpen first
 * loads both toggles from Prefs and then attaches the listeners. A vibration change is only
 * stored, while a sound change is also passed on to MusicManager.
 */
#include "game/ui/setting_ui.h"

#include "engine/core/error.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/toggle.h"
#include "game/core/music_manager.h"
#include "game/ui/ui_manager.h"
#include "game/widgets/click_listener.h"
#include "game/widgets/toggle_listener.h"

namespace inkhold {
namespace {
engine::Toggle& toggleOf(const engine::Ref<engine::Object>& object) {
    // An unset object and an object without a toggle component end in the same error.
    engine::Toggle* toggle = object ? object->GetComponent<engine::Toggle>() : nullptr;
    if (toggle == nullptr) {
        throw engine::EngineError("a settings switch has no toggle");
    }
    return *toggle;
}
}  // namespace

void SettingUI::OnOpen(const std::vector<std::any>&) {
    // The three callbacks share this handle and test it before use, so an event that outlives the
    // screen is ignored.
    engine::Ref<SettingUI> self = this;
    ClickListener::AddCallBack(*ReturnBtn,
                               [self](engine::Object& trans, const std::any& param) {
                                   if (self) {
                                       self->onReturnBtnClicked(trans, param);
                                   }
                               },
                               {});
    // The toggles take the stored state before listening, so opening writes nothing.
    toggleOf(ShakeToggle).SetIsOn(engine::Prefs::GetInt("ActiveShake", 1) == 1);
    // A switch never stored reads as 1, which is on; a stored value other than 1 shows as off.
    // Since toggleOf throws for an unset object, both toggles have been checked before they are
    // dereferenced below.
    toggleOf(SoundToggle).SetIsOn(engine::Prefs::GetInt("ActiveSound", 1) == 1);
    ToggleListener::SetToggleCallBack(*ShakeToggle,
                                      [self](engine::Object& trans, const std::any& param, bool v) {
                                          if (self) {
                                              self->onShakeValueChanged(trans, param, v);
                                          }
                                      },
                                      {});
    ToggleListener::SetToggleCallBack(*SoundToggle,
                                      [self](engine::Object& trans, const std::any& param, bool v) {
                                          if (self) {
                                              self->onSoundValueChanged(trans, param, v);
                                          }
                                      },
                                      {});
}

void SettingUI::onShakeValueChanged(engine::Object&, const std::any&, bool v) {
    // The stored value is the whole effect here, so code that vibrates has to read "ActiveShake"
    // itself.
    engine::Prefs::SetInt("ActiveShake", v ? 1 : 0);
}

void SettingUI::onSoundValueChanged(engine::Object&, const std::any&, bool v) {
    engine::Prefs::SetInt("ActiveSound", v ? 1 : 0);
    // The manager reads the stored switch only when it is made, so it is told here as well:
    // switched off, no new sound starts either; switched on, the current music plays again.
    MusicManager::Instance().ActiveBGM(v);
    MusicManager::Instance().ActiveSound(v);
    // Switching off also ends what is already playing, both the music and the looping sounds,
    // which could otherwise run on after the switch.
    if (!v) {
        MusicManager::Instance().StopBGM();
        MusicManager::Instance().StopLoopSounds();
    }
}

void SettingUI::onReturnBtnClicked(engine::Object&, const std::any&) {
    UIManager::Instance().Close("SettingUI", {});
}

}  // namespace inkhold
