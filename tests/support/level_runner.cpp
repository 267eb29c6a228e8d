/*
 * Plays the player's current level frame by frame until it is won, lost or out of time, and spends
 * diamonds on upgrades between plays. Both functions work on the game's singletons, so levels and
 * diamonds left by one call shape the next.
 */
#include "support/level_runner.h"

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

namespace testing_support {

using inkhold::Config;
using inkhold::GameController;
using inkhold::LevelState;
using inkhold::PlayerData;

LevelResult PlayLevel(const LevelRunOptions& options) {
    Config& config = Config::Instance();
    GameController& game = GameController::Instance();
    PlayerData& player = PlayerData::Instance();
    const inkhold::JsonRecord& level = config.RequirePlayableLevelData(player.CurLevel());
    const std::string scene = level.Text("Scene");
    // Levels that share a scene reuse the loaded one, which is why leftover screens and units are
    // cleared by hand below.
    if (engine::Scenes::ActiveName() != scene) {
        engine::Scenes::LoadNow(scene);
    }
    // What an earlier run left open goes, as the end screens' roads close them.
    inkhold::UIManager::Instance().CloseAll();
    inkhold::UnitManager::Instance().ClearUnits();
    game.OnSetLevel(player.InkLevel());
    const int type = level.Int("Type");
    if (type == 2) {
        // The reward of a type 2 level is read from this total at the end, so an earlier level's
        // amount must not carry over.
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
    while (engine::Time::RealTimeSinceStartup() - start < options.maxSeconds) {
        // Checked before the bot acts, so nothing is drawn once the level is decided.
        LevelState state = game.CurLevelState();
        if (state == LevelState::Win || state == LevelState::Lose) {
            break;
        }
        if (options.draw) {
            bot.Update();
        }
        engine::FrameLoop::RunFrame(options.frame);
    }
    // The loop can also end on time; the state is then usually neither Win nor Lose, and the
    // reward stays 0.
    result.state = game.CurLevelState();
    result.seconds = engine::Time::RealTimeSinceStartup() - start;
    result.strokes = bot.StrokesDrawn();
    if (result.state == LevelState::Win) {
        // Type 1 pays the table's fixed Gold, type 2 what was gathered during play, and other
        // types nothing.
        result.reward = type == 1   ? level.Int("Gold")
                        : type == 2 ? static_cast<int>(game.RewardThisLevel)
                                    : 0;
    }
    return result;
}

void BuyUpgrades() {
    Config& config = Config::Instance();
    PlayerData& player = PlayerData::Instance();
    for (;;) {
        // Costs are read again on each pass, because a purchase changes the level they depend on.
        int unitCost = config.RequireUnitData(player.UnitLevel()).Int("UpgradeCost");
        int inkCost = config.GetInkConfig(std::to_string(player.InkLevel()))->Int("UpgradeCost");
        // A negative cost counts as not for sale.
        bool unitOk = unitCost >= 0 && unitCost <= player.Diamond();
        bool inkOk = inkCost >= 0 && inkCost <= player.Diamond();
        // With 100 diamonds, a unit cost of 60 and an ink cost of 40, ink goes first; at equal
        // costs the unit does.
        if (unitOk && (!inkOk || unitCost <= inkCost)) {
            inkhold::GameManager::Instance().UpgradeUnit();
        } else if (inkOk) {
            inkhold::GameManager::Instance().UpgradeInk();
        } else {
            return;
        }
    }
}

}  // namespace testing_support
