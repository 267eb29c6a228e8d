#include "game/battle/arrow.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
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
engine::RingQueue<engine::Ref<Arrow>> Arrow::Spares;
size_t Arrow::Made = 0;

Arrow* Arrow::GetArrow() {
    // A returned arrow first, then a spare, then a new copy: the spares stand in for the copies
    // that would be made at this point, in the order they would be made.
    for (engine::RingQueue<engine::Ref<Arrow>>* idle : {&ArrowPool, &Spares}) {
        while (!idle->empty()) {
            Arrow* waiting = idle->front().get();
            idle->pop_front();
            if (waiting != nullptr) {
                waiting->Owner().SetActive(true);
                return waiting;
            }
        }
    }
    Arrow& arrow = arrowOf(engine::Instantiate(arrowTemplate()));
    ++Made;
    if (Made > kMadeOneByOneUpTo) {
        makeSpares(Made / 2);
    }
    return &arrow;
}

const engine::Object& Arrow::arrowTemplate() {
    if (!ArrowTemp) {
        ArrowTemp = engine::Resources::LoadTemplate(kArrowPath);
        if (!ArrowTemp) {
            throw engine::ContentError(kArrowPath, "", "arrow template not found");
        }
    }
    return *ArrowTemp;
}

Arrow& Arrow::arrowOf(engine::Object& copy) {
    auto* arrow = copy.GetComponent<Arrow>();
    if (arrow == nullptr) {
        copy.Destroy();
        throw engine::ContentError(kArrowPath, "", "the template has no Arrow component");
    }
    return *arrow;
}

void Arrow::makeSpares(size_t count) {
    // Made under an inactive holder, so that no hook of a spare runs before it is handed out:
    // it joins the physics and wakes then, as a new copy would. It keeps the template's own
    // placement, as a new copy at the top level does.
    const engine::Object& temp = arrowTemplate();
    engine::Object& holder = engine::World::Get().CreateObject("arrow spares");
    holder.SetActive(false);
    for (size_t i = 0; i < count; ++i) {
        engine::Object& copy = engine::Instantiate(temp, &holder);
        copy.SetActive(false);
        copy.SetParent(nullptr, engine::Placement::KeepLocal);
        Arrow& spare = arrowOf(copy);
        // What a first flight would allocate, allocated now: the trail's own material (the
        // archer tints it) and room for the points of a flight at up to 60 frames a second.
        engine::TrailEffect& trail = spare.Trail();
        trail.MaterialForWrite();
        trail.Reserve(static_cast<size_t>(std::ceil(trail.time * 60)) + 1);
        Spares.push_back(&spare);
    }
    holder.Destroy();
    Made += count;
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
    Spares.clear();
    Made = 0;
}

size_t Arrow::IdleCount() {
    return ArrowPool.size() + Spares.size();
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
