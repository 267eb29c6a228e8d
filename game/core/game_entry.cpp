#include "game/core/game_entry.h"

#include "engine/host/services.h"
#include "engine/routine/calls_by_name.h"
#include "engine/scene/resources.h"
#include "engine/ui/screen_preparation.h"
#include "game/core/game_manager.h"

namespace inkhold {
namespace {
constexpr const char* kUIRoot = "Prefabs/UI/UIRoot";
constexpr const char* kMainUI = "Prefabs/UI/MainUI";
}  // namespace

void GameEntry::FirstFrame() {
    engine::Services::Analytics().Initialize();
    // A broken table stops here: the game stays on the first scene with the error in the log.
    GameManager::Instance().Init();
    engine::DelayedCalls::Invoke(*this, "toMain", 0.2);
}

void GameEntry::FrameTick() {
    // The first frame already carries the tables; the next ones only wait.
    ++ticks_;
    if (ticks_ == 2) {
        engine::Resources::PrefetchTemplate(kUIRoot);
        engine::Resources::PrefetchTemplate(kMainUI);
    } else if (ticks_ == 3 && engine::Resources::PrefetchTemplate(kUIRoot) &&
               engine::Resources::PrefetchTemplate(kMainUI)) {
        engine::Ui::PrepareScreen(*engine::Resources::LoadTemplate(kUIRoot),
                                  *engine::Resources::LoadTemplate(kMainUI));
    }
}

void GameEntry::toMain() {
    GameManager::Instance().ToMain();
}

const engine::MethodTable* GameEntry::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable().Add("toMain", &GameEntry::toMain);
    return &table;
}

}  // namespace inkhold
