/*
 * Runs a fighter through Waiting, FindingTarget, Moving and Attacking, with CurTarget carried from
 * one state to the next. OnCreate must run before the unit moves, since it loads the stats and
 * adds the agent that chase uses. Attackking only starts the attack clip; the damage comes later,
 * when the clip calls OnAnimAttack, which calls OnDamage on the target. A target that dies or
 * leaves reach sends the unit back to FindingTarget.
 */
#include "game/battle/fighting_unit.h"

#include <string>

#include "engine/core/error.h"
#include "engine/time/clock.h"
#include "game/battle/unit_animation.h"
#include "game/battle/unit_effects.h"
#include "game/battle/unit_marks.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"

namespace inkhold {

void FightingUnit::FirstFrame() {
    SetUnitAnimation(Owner(), UnitAnimation::Idle);
}

void FightingUnit::OnCreate() {
    int level = GameController::Instance().IsTestMaxLevel ? Config::Instance().GetUnitMaxLevel()
                                                          : PlayerData::Instance().UnitLevel();
    const JsonRecord& record = Config::Instance().RequireUnitData(level);
    const std::string name(statName());
    Attack = static_cast<float>(record.Int(name + "Attack"));
    HP = static_cast<float>(record.Int(name + "HP"));
    // Kept before any damage, because OnDamage later passes it to ShowUnitMarks along with the
    // reduced HP.
    mStartHP = HP;
    ShowUnitMarks(*this, mStartHP);
    auto* navAgent = Owner().AddComponent<engine::NavAgent>();
    navAgent->speed = Speed;
    mAgent = navAgent;
}

void FightingUnit::Waiting() {
    if (GameController::Instance().CurLevelState() == LevelState::Running) {
        CurState = UnitState::FindingTarget;
    }
}

void FightingUnit::FindingTarget() {
    CurTarget = getCloseTarget();
    if (CurTarget) {
        CurState = UnitState::Moving;
        SetUnitAnimation(Owner(), UnitAnimation::Moving);
    } else {
        onNoTarget();
    }
}

void FightingUnit::Moving() {
    if (!CurTarget || CurTarget->CurState == UnitState::Dead) {
        CurState = UnitState::FindingTarget;
        return;
    }
    // Always chase whoever is nearest now: the target may change on any tick.
    CurTarget = getCloseTarget();
    BaseUnit* target = CurTarget.get();
    if (target == nullptr) {
        // Only when the old target left play (state None) without leaving the registry.
        CurState = UnitState::FindingTarget;
        return;
    }
    if (IsWithinReach(*target)) {
        CurState = UnitState::Attacking;
        // Both are needed to stop on the spot: the old destination would keep the agent walking,
        // and the old velocity would carry it on.
        agent().SetDestination(GetTransform().Position());
        agent().SetVelocity(engine::Vec3::Zero());
    } else {
        chase(*target);
    }
}

void FightingUnit::chase(const BaseUnit& target) {
    agent().SetDestination(target.GetTransform().Position());
}

void FightingUnit::Attackking() {
    // AttackSpeed 0 gives an infinite period: the unit stands in Attacking for good.
    const float period = 1.0f / AttackSpeed;
    BaseUnit* target = CurTarget.get();
    if (target != nullptr && target->CurState != UnitState::Dead) {
        turnTowards(*target);
    }
    // The period is subtracted rather than the timer zeroed, so the overshoot counts towards the
    // next blow. With AttackSpeed 2 the period is 0.5 s; a timer at 0.52 strikes and keeps 0.02.
    // At most one blow starts per tick.
    if (mAttackTimeCount >= period) {
        if (target == nullptr || target->CurState == UnitState::Dead || !IsWithinReach(*target)) {
            // The timer stays full: the next target in reach is struck at once.
            CurState = UnitState::FindingTarget;
            return;
        }
        attack();
        mAttackTimeCount -= period;
    }
    mAttackTimeCount += engine::Time::DeltaTime();
}

void FightingUnit::turnTowards(const BaseUnit& target) {
    engine::Transform& own = GetTransform();
    // Not normalised: a farther target pulls the facing round faster.
    engine::Vec3 toTarget = target.GetTransform().Position() - own.Position();
    engine::Vec3 forward = own.Forward();
    // Moves the facing a fraction of the way to the target's offset, in the horizontal plane.
    // Facing (0, 0, 1) with a tick of 0.02 s, a target 10 units to the side gives (0.2, 0, 0.98),
    // a turn of about 11.5 degrees; one 2 units away gives (0.04, 0, 0.98), about 2.3 degrees.
    engine::Vec3 pull = engine::Vec3(toTarget.x, 0, toTarget.z) - forward;
    own.SetForward(engine::Normalize(forward + engine::Vec3(pull.x, 0, pull.z) *
                                                   (engine::Time::DeltaTime() * kTurnRate)));
}

void FightingUnit::attack() {
    SetUnitAnimation(Owner(), UnitAnimation::Attack);
}

void FightingUnit::OnAnimAttack() {
    if (BaseUnit* target = CurTarget.get()) {
        target->OnDamage(Attack);
    }
    // Back to Idle even when the target has gone, so that the next attack is a fresh change of the
    // animation value.
    SetUnitAnimation(Owner(), UnitAnimation::Idle);
}

void FightingUnit::OnDamage(float attack) {
    // Checked before HP changes, so a unit without a HitPoint throws with its hit points
    // untouched.
    if (!HitPoint) {
        throw engine::EngineError("unit \"" + Owner().Name() + "\" has no HitPoint");
    }
    ShowHitEffect(HitPoint->GetTransform().Position());
    HP -= attack;
    ShowUnitMarks(*this, mStartHP);
    if (HP <= 0) {
        // Blows on a unit that is already dead come here again; FallOnce lets just the first one
        // through.
        OnDead();
    }
}

void FightingUnit::OnDead() {
    FallOnce(*this);
}

bool FightingUnit::IsWithinReach(const BaseUnit& target) const {
    const engine::Transform& own = GetTransform();
    const engine::Transform& other = target.GetTransform();
    float distance = engine::Distance(own.Position(), other.Position());
    // Example: a target of radius 0.5 at scale 2 and an own radius of 0.5 at scale 1 take 1.5 off
    // the distance, so units 5 apart are in reach from an AttackDistance of 3.5.
    float radii = target.UnitRadius * other.LocalScale().z + UnitRadius * own.LocalScale().z;
    return distance - radii <= AttackDistance;
}

BaseUnit* FightingUnit::getCloseTarget() const {
    // The last target is most often the nearest still: the search starts from it.
    return UnitManager::Instance().NearestUnit(!IsEnemy, GetTransform().Position(),
                                               CurTarget.get());
}

void FightingUnit::opposingNear(engine::Vec3 center, float radius,
                                std::vector<BaseUnit*>& out) const {
    UnitManager::Instance().UnitsNear(!IsEnemy, center, radius, out);
}

engine::NavAgent& FightingUnit::agent() const {
    engine::NavAgent* navAgent = mAgent.get();
    if (navAgent == nullptr) {
        throw engine::EngineError("unit \"" + Owner().Name() +
                                  "\" has no navigation agent (it was not made by CreateUnit)");
    }
    return *navAgent;
}

const engine::MethodTable* FightingUnit::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable().Add("OnAnimAttack", &FightingUnit::OnAnimAttack);
    return &table;
}

}  // namespace inkhold
