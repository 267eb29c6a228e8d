// The parade of the player's units behind the main screen: MainSceneRandomUnits copies one of its
// prepared groups, chosen at random, and each MainScenePresetUnit marker of that group shows the
// model of its unit type at the player's unit level, swapping it with a puff of smoke after an
// upgrade. The models are decoration: never registered, never fighting.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/battle/unit_types.h"

namespace inkhold {

class MainSceneRandomUnits : public engine::Behaviour {
    ENGINE_COMPONENT(MainSceneRandomUnits)
    static engine::Ref<MainSceneRandomUnits> CurGroup;
    // Resource paths of the group templates.
    std::vector<std::string> UnitGroups;

    void Created() override { CurGroup = this; }
    void FirstFrame() override;
    void OnUnitLevelChanged();
};

class MainScenePresetUnit : public engine::Behaviour {
    ENGINE_COMPONENT(MainScenePresetUnit)
    static std::map<std::string, engine::Ref<const engine::Object>> UnitTemps;
    UnitType Type = UnitType::Knight;

    void FirstFrame() override { loadUnit(); }
    void OnUnitLevelChanged() { loadUnit(); }
    engine::Object* Shown() const { return mCurGo.get(); }

private:
    void loadUnit();

    engine::Ref<engine::Object> mCurGo;
};

}  // namespace inkhold
