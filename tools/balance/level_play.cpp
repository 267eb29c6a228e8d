#include "tools/balance/level_play.h"

#include "app/bot/battle_bot.h"
#include "engine/runtime/frame_loop.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"

namespace balance {
namespace {

using inkhold::Config;
using inkhold::GameController;
using inkhold::LevelState;
using inkhold::PlayerData;
using inkhold::UnitManager;
using inkhold::UnitType;

// Counts the units each side gains, by their IDs, which only rise: units leave the registry a
// second after their death, so a count at the end would miss the fallen.
class PlacedUnits {
public:
    void Update(LevelResult& result) {
        UnitManager& units = UnitManager::Instance();
        for (auto it = units.PlayerUnits.lower_bound(seen_); it != units.PlayerUnits.end(); ++it) {
            if (it->second && it->second->UType != UnitType::Castle) {
                ++result.soldiers;
            }
        }
        for (auto it = units.EnemyUnits.lower_bound(seen_); it != units.EnemyUnits.end(); ++it) {
            if (it->second) {
                ++(it->second->UType == UnitType::CoinBox ? result.coinBoxes : result.enemies);
            }
        }
        seen_ = units.NextID();
    }

private:
    int seen_ = 0;
};

}  // namespace

LevelResult PlayLevel(const LevelRunOptions& options) {
    Config& config = Config::Instance();
    GameController& game = GameController::Instance();
    PlayerData& player = PlayerData::Instance();
    const inkhold::JsonRecord& level = config.RequirePlayableLevelData(player.CurLevel());
    const std::string scene = level.Text("Scene");
    if (engine::Scenes::ActiveName() != scene) {
        engine::Scenes::LoadNow(scene);
    }
    // What an earlier run left open goes, as the end screens' roads close them.
    inkhold::UIManager::Instance().CloseAll();
    UnitManager::Instance().ClearUnits();
    game.OnSetLevel(player.InkLevel());
    const int type = level.Int("Type");
    if (type == 2) {
        game.RewardThisLevel = 0;
    }
    // As the main screen's start button does: the level, then the battle screen over it.
    inkhold::GameManager::Instance().LoadLevel(scene, level.Text("Prefab"));
    inkhold::UIManager::Instance().Open("GameUI", {});

    inkhold::BattleBotSettings botSettings;
    botSettings.seed = options.seed;
    botSettings.skill = options.skill;
    inkhold::BattleBot bot(botSettings);
    const double start = engine::Time::RealTimeSinceStartup();
    LevelResult result;
    PlacedUnits placed;
    placed.Update(result);  // the castle and anything left from before are not this level's
    result = {};
    while (engine::Time::RealTimeSinceStartup() - start < options.maxSeconds) {
        LevelState state = game.CurLevelState();
        if (state == LevelState::Win || state == LevelState::Lose) {
            break;
        }
        if (options.draw) {
            bot.Update();
        }
        engine::FrameLoop::RunFrame(options.frame);
        placed.Update(result);
    }
    result.state = game.CurLevelState();
    result.seconds = engine::Time::RealTimeSinceStartup() - start;
    result.strokes = bot.StrokesDrawn();
    if (result.state == LevelState::Win) {
        result.reward = type == 1   ? level.Int("Gold")
                        : type == 2 ? static_cast<int>(game.RewardThisLevel)
                                    : 0;
    }
    return result;
}

}  // namespace balance
