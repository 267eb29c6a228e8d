#include "game/core/player_data.h"

#include "engine/prefs/prefs.h"

namespace inkhold {

std::unique_ptr<PlayerData> PlayerData::mInstance;

PlayerData& PlayerData::Instance() {
    if (!mInstance) {
        mInstance.reset(new PlayerData());
    }
    return *mInstance;
}

void PlayerData::ResetInstance() {
    mInstance.reset();
}

int PlayerData::CurLevel() const {
    return engine::Prefs::GetInt("CurLevel", 1);
}
void PlayerData::SetCurLevel(int value) {
    engine::Prefs::SetInt("CurLevel", value);
}
int PlayerData::Diamond() const {
    return engine::Prefs::GetInt("Diamond", 500);
}
void PlayerData::SetDiamond(int value) {
    engine::Prefs::SetInt("Diamond", value);
}
int PlayerData::InkLevel() const {
    return engine::Prefs::GetInt("InkLevel", 1);
}
void PlayerData::SetInkLevel(int value) {
    engine::Prefs::SetInt("InkLevel", value);
}
int PlayerData::UnitLevel() const {
    return engine::Prefs::GetInt("UnitLevel", 1);
}
void PlayerData::SetUnitLevel(int value) {
    engine::Prefs::SetInt("UnitLevel", value);
}

}  // namespace inkhold
