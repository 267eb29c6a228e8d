// Fixture for the battle unit tests: tiny scratch templates for every unit type (one for both
// sides, a sphere collider and a gravity-free body, an animator whose attack clip raises
// OnAnimAttack at 0.45 s), small tables, pooled effects and an arrow, so that a test can place
// units exactly, set their stats and call their operations directly.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/host/services.h"
#include "game/battle/base_unit.h"
#include "game/battle/unit_types.h"
#include "support/game_test.h"

namespace testing_support {

class BattleTest : public GameTest {
protected:
    // Unit table, level 1: knight, hoplite and archer Attack 10 and HP 100, giant 40/600, dragon
    // 25/300; level 2 has knight stats only (13/125), for the max-level trial.
    static constexpr float kAttack = 10;
    static constexpr float kHP = 100;

    void SetUp() override;

    // Made through UnitManager::CreateUnit (level 1) at `at`, facing +z.
    template <typename T = inkhold::BaseUnit>
    T& Make(bool enemy, inkhold::UnitType type, engine::Vec3 at) {
        return dynamic_cast<T&>(makeUnit(enemy, type, at));
    }
    void SetRunning();
    // The unit's "animation" parameter: 0 idle, 1 moving, 2 attack, 3 death.
    int Animation(const inkhold::BaseUnit& unit) const;
    std::vector<engine::HapticKind> Pulses() const;

private:
    inkhold::BaseUnit& makeUnit(bool enemy, inkhold::UnitType type, engine::Vec3 at);
};

}  // namespace testing_support
