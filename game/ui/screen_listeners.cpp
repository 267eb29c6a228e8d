/*
 * Connects GameController to the screens through three callbacks. The ink and refusal callbacks
 * look GameUI up by name at each call, so they keep no screen pointer and do nothing while it is
 * closed.
 */
#include "game/ui/screen_listeners.h"

#include "game/core/game_controller.h"
#include "game/ui/end_screens.h"
#include "game/ui/game_ui.h"
#include "game/ui/stroke_cue.h"
#include "game/ui/ui_manager.h"

namespace inkhold {

void InstallScreenListeners() {
    GameController::SetSettledListener(OpenEndScreen);
    // Without the battle screen (a bare scene in a test) the formation still pays and places.
    GameController::SetInkSpentListener([] {
        // Exists is asked first because Instance would create a manager and load the UI root.
        if (UIManager::Exists()) {
            if (auto* screen = dynamic_cast<GameUI*>(UIManager::Instance().GetUI("GameUI"))) {
                screen->SetInk();
            }
        }
    });
    GameController::SetStrokeRefusedListener([](StrokeRefusal why) {
        if (!UIManager::Exists()) {
            return;
        }
        if (UIBase* screen = UIManager::Instance().GetUI("GameUI")) {
            if (auto* cue = screen->Owner().GetComponentInChildren<StrokeCue>()) {
                cue->Show(why);
            }
        }
    });
}

}  // namespace inkhold
