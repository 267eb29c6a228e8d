// Dragon: the breathing area fighter. Chases like the knight; its blow hits every opposing unit
// within reach (an allowance of the current target's radius, not the plain reach test) and inside
// the cone CosLowLimit <= cos <= CosHighLimit of the horizontal angle off its facing, each taking
// the full Attack, and then its child "Effect" is shown and its particles played. Stats from
// "DragonAttack" and "DragonHP". Frame clock.
#pragma once

#include "game/battle/fighting_unit.h"

namespace inkhold {

class Dragon : public FightingUnit {
    ENGINE_COMPONENT(Dragon)

    float CosLowLimit = 0;
    float CosHighLimit = 1;

    // The stats and agent of every fighter, and room for the breath's particles: a dragon that
    // first breathes late in a large battle allocates nothing then.
    void OnCreate() override;
    // The breath: victims first, then the effect, whether or not there was a target.
    void OnAnimAttack() override;

protected:
    std::string_view statName() const override { return "Dragon"; }

private:
    void attackTargets();
    void showBreath();
};

}  // namespace inkhold
