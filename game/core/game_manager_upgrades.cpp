// The four upgrades between levels: unit level and ink level, bought with diamonds or granted
// after a rewarded advertisement. Each raises the level in the player's progress and reports the
// new level three ways (app event, host event log, analytics design event). A purchase is one
// save of the stored settings.
#include <optional>
#include <string>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/host/services.h"
#include "engine/prefs/prefs.h"
#include "game/core/config.h"
#include "game/core/flow_hooks.h"
#include "game/core/game_manager.h"
#include "game/core/log_event.h"
#include "game/core/player_data.h"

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

// Pays and raises the level; false (nothing changed) when payUpgrade refuses. The charge and the
// raise reach the store in one save, so a crash between them cannot keep the payment alone.
bool buyLevel(int cost, void (PlayerData::*raise)()) {
    engine::Prefs::Batch purchase;
    if (!payUpgrade(cost)) {
        return false;
    }
    (PlayerData::Instance().*raise)();
    return true;
}

void reportUpgrade(const std::string& eventName, int newLevel) {
    const std::string level = std::to_string(newLevel);
    engine::Services::AppEvents().LogAppEvent(eventName, std::nullopt, {{eventName, level}});
    LogEvent::Instance().Log(eventName, eventName, level);
    engine::Services::Analytics().DesignEvent(eventName, newLevel);
}

// Lets the main scene's showcase show the models of the new unit level.
void tellShowcase() {
    FlowHooks::Get().unitLevelChanged();
}

}  // namespace

void GameManager::UpgradeUnit() {
    PlayerData& player = PlayerData::Instance();
    if (!buyLevel(unitUpgradeCost(player.UnitLevel()), &PlayerData::RaiseUnitLevel)) {
        return;
    }
    tellShowcase();
    reportUpgrade("upgrade_soldier", player.UnitLevel());
}

void GameManager::UpgradeUnitFree() {
    PlayerData& player = PlayerData::Instance();
    player.RaiseUnitLevel();
    tellShowcase();
    reportUpgrade("upgrade_soldier_free", player.UnitLevel());
}

void GameManager::UpgradeInk() {
    PlayerData& player = PlayerData::Instance();
    if (!buyLevel(inkUpgradeCost(player.InkLevel()), &PlayerData::RaiseInkLevel)) {
        return;
    }
    reportUpgrade("upgrade_ink", player.InkLevel());
}

void GameManager::UpgradeInkFree() {
    PlayerData& player = PlayerData::Instance();
    player.RaiseInkLevel();
    reportUpgrade("upgrade_ink_free", player.InkLevel());
}

}  // namespace inkhold
