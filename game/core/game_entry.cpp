#include "game/core/game_entry.h"

#include "engine/host/services.h"
#include "engine/routine/calls_by_name.h"
#include "game/core/game_manager.h"

namespace inkhold {

void GameEntry::FirstFrame() {
    engine::Services::Analytics().Initialize();
    // A broken table stops here: the game stays on the first scene with the error in the log.
    GameManager::Instance().Init();
    engine::DelayedCalls::Invoke(*this, "toMain", 0.2);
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
