/*
 * Runs one state operation per frame tick; the operations are empty here, so derived units supply
 * the behaviour.
 */
#include "game/battle/base_unit.h"

namespace inkhold {

void BaseUnit::FrameTick() {
    switch (CurState) {
        case UnitState::Waiting:
            Waiting();
            break;
        case UnitState::FindingTarget:
            FindingTarget();
            break;
        case UnitState::Moving:
            Moving();
            break;
        case UnitState::Attacking:
            Attackking();
            break;
        // Nothing runs here, so this tick cannot change CurState.
        case UnitState::None:
        case UnitState::Dead:
        case UnitState::UnderControll:
            break;
    }
}

}  // namespace inkhold
