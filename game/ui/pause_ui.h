// PauseUI: the battle held. Opening it suspends the whole game (every clock stands still, sound
// pauses), so that a pause never changes what the battle does; Resume goes on exactly where it
// stopped, Home leaves the level as the lose screen's return does (level and diamonds kept).
// Closing it by any road releases the game. Main thread; the screen itself runs on no clock.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/ui/ui_base.h"

namespace inkhold {

class PauseUI : public UIBase {
    ENGINE_COMPONENT(PauseUI)
    engine::Ref<engine::Object> ResumeBtn;
    engine::Ref<engine::Object> HomeBtn;

    // The reason the game is held under while the screen is open.
    static constexpr const char* kSuspension = "pause";

    void OnOpen(const std::vector<std::any>& param) override;
    void OnClose(const std::vector<std::any>& param) override;

    // Opens the screen over a battle that counts down or runs; false (nothing done) otherwise,
    // or when it is open already.
    static bool PauseBattle();

private:
    void onResumeBtnClicked();
    void onHomeBtnClicked();
};

}  // namespace inkhold
