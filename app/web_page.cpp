#include "app/web_page.h"

#include <emscripten.h>

#include "engine/time/suspension.h"
#include "engine/ui/safe_area.h"
#include "game/battle/castal.h"
#include "game/core/game_controller.h"

namespace {

bool gToldBattleRunning = false;  // what the page last heard

// clang-format off
EM_JS(void, tellPageBattleRunning, (int running), {
    if (Module.inkholdBattleRunning) {
        Module.inkholdBattleRunning(running !== 0);
    }
});
// clang-format on

}  // namespace

// The page's safe-area insets (CSS env(safe-area-inset-*)), already in canvas pixels: what a
// notch, rounded corners or a home indicator take from each edge of the canvas.
extern "C" EMSCRIPTEN_KEEPALIVE void inkhold_set_safe_insets(double left, double top, double right,
                                                             double bottom) {
    engine::Ui::SetSafeInsets({static_cast<float>(left), static_cast<float>(top),
                               static_cast<float>(right), static_cast<float>(bottom)});
}

namespace app::WebPage {

bool BattleRunning() {
    if (engine::Suspension::Held() || !inkhold::Castal::Instance) {
        return false;
    }
    const inkhold::LevelState state = inkhold::GameController::Instance().CurLevelState();
    return state == inkhold::LevelState::CountingDown || state == inkhold::LevelState::Running;
}

void TellOfBattle() {
    const bool running = BattleRunning();
    if (running != gToldBattleRunning) {
        gToldBattleRunning = running;
        tellPageBattleRunning(running ? 1 : 0);
    }
}

}  // namespace app::WebPage
