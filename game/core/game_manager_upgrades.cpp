// The four upgrades between levels: unit level and ink level, bought with diamonds or granted
// after a rewarded advertisement. Each raises the level in the player's progress and reports the
// new level three ways (app event, host event log, analytics design event).
#include <optional>
#include <string>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/host/services.h"
#include "game/core/config.h"
#include "game/core/game_manager.h"
#include "game/core/log_event.h"
#include "game/core/player_data.h"
#include "game/ui/main_scene_showcase.h"

namespace inkhold {
namespace {

int inkUpgradeCost(int inkLevel) {
    const JsonRecord* record = Config::Instance().GetInkConfig(std::to_string(inkLevel));
    if (record == nullptr) {
        throw engine::ContentError("Configs/Ink", "record " + std::to_string(inkLevel), "missing");
    }
    return record->Int("UpgradeCost");
}

int unitUpgradeCost(int unitLevel) {
    return Config::Instance().RequireUnitData(unitLevel).Int("UpgradeCost");
}

// Pays `cost` from the diamonds; false (nothing paid) at the highest level or when the player
// cannot afford it. A negative price marks the highest level.
bool payUpgrade(int cost) {
    if (cost < 0) {
        engine::Log::Info("already max level");
        return false;
    }
    PlayerData& player = PlayerData::Instance();
    if (player.Diamond() < cost) {
        return false;
    }
    player.SetDiamond(player.Diamond() - cost);
    return true;
}

void reportUpgrade(const std::string& eventName, int newLevel) {
    const std::string level = std::to_string(newLevel);
    engine::Services::AppEvents().LogAppEvent(eventName, std::nullopt, {{eventName, level}});
    LogEvent::Instance().Log(eventName, eventName, level);
    engine::Services::Analytics().DesignEvent(eventName, newLevel);
}

// Raises the unit level and lets the main scene's showcase show the new models.
int raiseUnitLevel() {
    PlayerData& player = PlayerData::Instance();
    player.SetUnitLevel(player.UnitLevel() + 1);
    if (MainSceneRandomUnits* showcase = MainSceneRandomUnits::CurGroup.get()) {
        showcase->OnUnitLevelChanged();
    }
    return player.UnitLevel();
}

int raiseInkLevel() {
    PlayerData& player = PlayerData::Instance();
    player.SetInkLevel(player.InkLevel() + 1);
    return player.InkLevel();
}

}  // namespace

void GameManager::UpgradeUnit() {
    if (!payUpgrade(unitUpgradeCost(PlayerData::Instance().UnitLevel()))) {
        return;
    }
    reportUpgrade("upgrade_soldier", raiseUnitLevel());
}

void GameManager::UpgradeUnitFree() {
    reportUpgrade("upgrade_soldier_free", raiseUnitLevel());
}

void GameManager::UpgradeInk() {
    if (!payUpgrade(inkUpgradeCost(PlayerData::Instance().InkLevel()))) {
        return;
    }
    reportUpgrade("upgrade_ink", raiseInkLevel());
}

void GameManager::UpgradeInkFree() {
    reportUpgrade("upgrade_ink_free", raiseInkLevel());
}

}  // namespace inkhold
