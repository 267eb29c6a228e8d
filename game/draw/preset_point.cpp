/*
 * Swaps a marker for a real unit in one call: the marker's transform supplies position, facing and
 * scale, and the level record supplies the enemy level that picks the unit's stats.
 */
#include "game/draw/preset_point.h"

#include "engine/core/object.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/player_data.h"

namespace inkhold {

void PresetPoint::FirstFrame() {
    Config& config = Config::Instance();
    int enemyLevel =
        config.RequirePlayableLevelData(PlayerData::Instance().CurLevel()).Int("EnemyLevel");
    engine::Transform& t = GetTransform();
    BaseUnit* unit =
        UnitManager::Instance().CreateUnit(true, Type, t.Position(), t.Forward(), enemyLevel);
    unit->GetTransform().SetLocalScale(t.LocalScale());
    // Type is read again below, so this component has to outlast the call to Destroy.
    Owner().SetActive(false);
    Owner().Destroy();
    // A coin box keeps the values CreateUnit gave it; other types read columns named after the
    // type, ending in "Attack" and "HP".
    if (Type != UnitType::CoinBox) {
        const JsonRecord& stats = config.RequireUnitData(enemyLevel);
        std::string name = UnitTypeName(Type);
        unit->Attack = static_cast<float>(stats.Int(name + "Attack"));
        unit->HP = static_cast<float>(stats.Int(name + "HP"));
    }
}

}  // namespace inkhold
