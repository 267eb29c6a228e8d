/*
 * Opens the pause screen over a live battle and keeps the game suspended from OnOpen to OnClose.
 * PauseBattle decides whether the screen may open. Both button handlers leave through UIManager's
 * Close, which calls OnClose, so the suspension is given back in one place and no handler releases
 * it itself.
 */
#include "game/ui/pause_ui.h"

#include "engine/time/suspension.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/ui/ui_manager.h"
#include "game/widgets/click_listener.h"

namespace inkhold {
namespace {
template <typename Handler>
void onClick(PauseUI& screen, engine::Object& button, Handler handler) {
    // The callback holds a Ref and tests it at each click, so a click that comes after the screen
    // is gone does nothing.
    engine::Ref<PauseUI> self = &screen;
    ClickListener::AddCallBack(button,
                               [self, handler](engine::Object&, const std::any&) {
                                   if (self) {
                                       (self.get()->*handler)();
                                   }
                               },
                               {});
}
}  // namespace

bool PauseUI::PauseBattle() {
    const LevelState state = GameController::Instance().CurLevelState();
    if (state != LevelState::CountingDown && state != LevelState::Running) {
        return false;
    }
    UIManager& screens = UIManager::Instance();
    // The level state alone is not enough: the battle screen must be open too, and a second pause
    // request leaves the first screen as it is.
    if (screens.GetUI("PauseUI") != nullptr || screens.GetUI("GameUI") == nullptr) {
        return false;
    }
    screens.Open("PauseUI", {});
    return true;
}

void PauseUI::OnOpen(const std::vector<std::any>& param) {
    UIBase::OnOpen(param);
    engine::Suspension::Hold(kSuspension);
    onClick(*this, *ResumeBtn, &PauseUI::onResumeBtnClicked);
    onClick(*this, *HomeBtn, &PauseUI::onHomeBtnClicked);
}

void PauseUI::OnClose(const std::vector<std::any>& param) {
    engine::Suspension::Release(kSuspension);
    UIBase::OnClose(param);
}

void PauseUI::onResumeBtnClicked() {
    UIManager::Instance().Close("PauseUI", {});
}

void PauseUI::onHomeBtnClicked() {
    UIManager& screens = UIManager::Instance();
    // Closing this screen first releases the suspension before the game returns to the main scene.
    screens.Close("PauseUI", {});
    screens.Close("GameUI", {});
    GameManager::Instance().ToMain();
    GameController::Instance().SetCurLevelState(LevelState::Waitting);
}

}  // namespace inkhold
