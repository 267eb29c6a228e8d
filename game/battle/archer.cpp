/*
 * Answers the attack animation's event with one pooled arrow, then puts the archer back to idle.
 */
#include "game/battle/archer.h"

#include "engine/render/trail_effect.h"
#include "game/battle/arrow.h"
#include "game/battle/unit_animation.h"

namespace inkhold {

void Archer::OnAnimAttack() {
    if (BaseUnit* target = CurTarget.get()) {
        Arrow* arrow = Arrow::GetArrow();
        arrow->Damage = Attack;
        // Set before Fly, which throws when From is empty.
        arrow->From = this;
        arrow->Trail().MaterialForWrite().SetColor("_Color", IsEnemy ? kEnemyTrail : kPlayerTrail);
        arrow->Fly(target);
    }
    SetUnitAnimation(Owner(), UnitAnimation::Idle);
}

}  // namespace inkhold
