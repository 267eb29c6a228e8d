// Kinds of unit and the states of a unit's state machine.
#pragma once

#include <string>

#include "engine/scene/fields.h"

namespace inkhold {

enum class UnitType {
    Knight = 0,
    Archer = 1,
    HopLite = 2,
    Dragon = 3,
    Giant = 4,
    CoinBox = 5,
    Castle = 6
};

enum class UnitState {
    None = 0,
    Waiting = 1,
    FindingTarget = 2,
    Moving = 3,
    Attacking = 4,
    Dead = 5,
    UnderControll = 6
};

// "Knight", "Archer", ...: the name used as table key and as prefix of the table's stat fields.
std::string UnitTypeName(UnitType type);

}  // namespace inkhold

ENGINE_ENUM_NAMES(inkhold::UnitType, "Knight", "Archer", "HopLite", "Dragon", "Giant", "CoinBox",
                  "Castle")
ENGINE_ENUM_NAMES(inkhold::UnitState, "None", "Waiting", "FindingTarget", "Moving", "Attacking",
                  "Dead", "UnderControll")
