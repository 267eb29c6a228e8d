#include "game/battle/arrow.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/layers.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/time/clock.h"
#include "game/battle/archer.h"
#include "game/battle/unit_effects.h"

namespace inkhold {
namespace {

constexpr const char* kArrowPath = "Unit/Arrow/Arrow";

engine::Vec3 flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

float horizontalDistance(engine::Vec3 a, engine::Vec3 b) {
    return engine::Length(flat(b - a));
}

}  // namespace

engine::RingQueue<engine::Ref<Arrow>> Arrow::ArrowPool;
engine::Ref<const engine::Object> Arrow::ArrowTemp;

Arrow* Arrow::GetArrow() {
    while (!ArrowPool.empty()) {
        Arrow* pooled = ArrowPool.front().get();
        ArrowPool.pop_front();
        if (pooled != nullptr) {
            pooled->Owner().SetActive(true);
            return pooled;
        }
    }
    if (!ArrowTemp) {
        ArrowTemp = engine::Resources::LoadTemplate(kArrowPath);
        if (!ArrowTemp) {
            throw engine::ContentError(kArrowPath, "", "arrow template not found");
        }
    }
    engine::Object& copy = engine::Instantiate(*ArrowTemp);
    auto* arrow = copy.GetComponent<Arrow>();
    if (arrow == nullptr) {
        copy.Destroy();
        throw engine::ContentError(kArrowPath, "", "the template has no Arrow component");
    }
    return arrow;
}

void Arrow::ReturnArrow(Arrow& arrow) {
    if (!arrow.Owner().ActiveSelf()) {
        return;
    }
    arrow.Owner().SetActive(false);
    ArrowPool.push_back(&arrow);
}

void Arrow::ClearArrowPool() {
    ArrowPool.clear();
}

engine::TrailEffect& Arrow::Trail() const {
    auto* trail = Owner().GetComponentInChildren<engine::TrailEffect>(engine::Inactive::Include);
    if (trail == nullptr) {
        throw engine::ContentError(kArrowPath, "",
                                   "the arrow has no TrailEffect among its children");
    }
    return *trail;
}

void Arrow::Fly(BaseUnit* target) {
    if (target == nullptr) {
        return;
    }
    Archer* archer = From.get();
    if (archer == nullptr) {
        throw engine::EngineError("an arrow was launched without its archer (From)");
    }
    mTarget = target;
    mFromIsEnemy = archer->IsEnemy;
    Owner().SetLayer(engine::Layers::NameToLayer(mFromIsEnemy ? "EnemyArrow" : "PlayerArrow"));

    const engine::Object* start = archer->GetTransform().Find("ArrowStart");
    if (start == nullptr) {
        throw engine::EngineError("archer \"" + archer->Owner().Name() +
                                  "\" has no child \"ArrowStart\"");
    }
    engine::Transform& own = GetTransform();
    own.SetPosition(start->GetTransform().Position());
    own.SetForward(start->GetTransform().Forward());
    mLastPos = own.Position();
    const float gravity = std::fabs(engine::Physics::Gravity().y);
    mMaxHeight = UpSpeed * UpSpeed / (2 * gravity);
    mDir = engine::Normalize(target->GetTransform().Position() - own.Position());
    mTimeCount = engine::Time::RealTimeSinceStartup();
    Trail().Clear();
}

void Arrow::FrameTick() {
    engine::Transform& own = GetTransform();
    own.Translate(mDir * (engine::Time::DeltaTime() * Speed));
    if (engine::Time::RealTimeSinceStartup() - mTimeCount >= kLifetime) {
        destroyArrow();
        return;
    }
    engine::Vec3 position = own.Position();
    if (engine::Distance(position, mLastPos) < kShapeUpdateStep) {
        return;
    }
    BaseUnit* target = mTarget.get();
    const bool targetAlive = target != nullptr && target->CurState != UnitState::Dead;
    if (targetAlive) {
        mTargetPos = target->GetTransform().Position();
    }
    Archer* archer = From.get();
    if (archer == nullptr || archer->CurState == UnitState::Dead) {
        destroyArrow();
        return;
    }

    // The height is absolute: mMaxHeight over the archer, one more half way, mMaxHeight again at
    // the target's distance and lower beyond it. Only x and z follow the launch line.
    const engine::Vec3 archerPos = archer->GetTransform().Position();
    const float toTarget = horizontalDistance(archerPos, mTargetPos);
    const float share = horizontalDistance(archerPos, position) / toTarget;
    position.y = mMaxHeight + kArcGain * (0.5f - std::fabs(share - 0.5f));
    own.SetPosition(position);
    own.SetForward(engine::Normalize(position - mLastPos));
    mLastPos = position;
    if (targetAlive) {
        return;
    }

    if (toTarget < kShortShotLimit) {
        destroyArrow();
        return;
    }
    engine::Vec3 alongShot = engine::Normalize(flat(mTargetPos - archerPos));
    engine::Vec3 stillAhead = engine::Normalize(flat(mTargetPos - position));
    if (engine::Dot(alongShot, stillAhead) < kPassedTargetLimit) {
        destroyArrow();
    }
}

void Arrow::CollisionBegan(const engine::Contact& contact) {
    engine::Object& other = *contact.otherObject;
    if (isSelf(other)) {
        return;
    }
    // Ground, walls and units of the archer's own side do not stop the arrow.
    auto* unit = other.GetComponent<BaseUnit>();
    if (unit == nullptr || unit->IsEnemy == mFromIsEnemy) {
        return;
    }
    unit->OnDamage(Damage);
    ShowHitEffect(GetTransform().Position());
    destroyArrow();
}

bool Arrow::isSelf(const engine::Object& trans) const {
    Archer* archer = From.get();
    return archer != nullptr && &archer->Owner() == &trans;
}

void Arrow::destroyArrow() {
    ReturnArrow(*this);
}

}  // namespace inkhold
