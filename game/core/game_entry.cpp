#include "game/core/game_entry.h"

#include "engine/host/services.h"
#include "engine/routine/calls_by_name.h"
#include "engine/scene/resources.h"
#include "game/core/game_manager.h"

namespace inkhold {

void GameEntry::FirstFrame() {
    engine::Services::Analytics().Initialize();
    // A broken table stops here: the game stays on the first scene with the error in the log.
    GameManager::Instance().Init();
    engine::DelayedCalls::Invoke(*this, "toMain", 0.2);
}

void GameEntry::FrameTick() {
    // The first frame already carries the tables; the next ones only wait.
    if (++ticks_ != 2) {
        return;
    }
    engine::Resources::PrefetchTemplate("Prefabs/UI/UIRoot");
    engine::Resources::PrefetchTemplate("Prefabs/UI/MainUI");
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
