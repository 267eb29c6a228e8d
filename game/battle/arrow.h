// Arrow: one shot of an archer, and the pool all archers of both sides share. A launched arrow
// keeps the straight line chosen at launch; its height follows a profile that rises and falls
// between the archer and the target's distance. It strikes the first opposing unit it touches
// and goes back to the pool then, 5 s of real time after launch, when its archer is gone or dead,
// or once it has passed a dead target. The pool owns idle arrows (inactive, first in first out)
// and never destroys them; they go with their scene. Past a few dozen arrows it makes spares ahead
// (see GetArrow). Frame clock for flight, real time for the lifetime.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ring_queue.h"
#include "engine/render/trail_effect.h"

namespace inkhold {

class Archer;
class BaseUnit;

class Arrow : public engine::Behaviour {
    ENGINE_COMPONENT(Arrow)

    static constexpr double kLifetime = 5;  // seconds of real time after launch
    // The flight shape is updated only once the arrow has moved this far since the last update.
    static constexpr float kShapeUpdateStep = 0.05f;
    static constexpr float kArcGain = 2;  // height added half way: kArcGain * 0.5
    // An arrow whose target died returns at once if its archer stood closer than this
    // (horizontally) to the target's last position...
    static constexpr float kShortShotLimit = 1;
    // ...or once, seen from the arrow, that position lies this far off the archer's line to it
    // (a dot product below it: more than 60 degrees).
    static constexpr float kPassedTargetLimit = 0.5f;

    // A ring queue: once as many arrows have flown at once as ever will, a volley allocates
    // nothing.
    static engine::RingQueue<engine::Ref<Arrow>> ArrowPool;
    static engine::Ref<const engine::Object> ArrowTemp;  // "Unit/Arrow/Arrow", loaded on first need

    float Speed = 2;    // world units per second along the line
    float UpSpeed = 2;  // sets the base height: UpSpeed^2 / (2 |gravity y|)
    float Damage = 0;   // set by the archer at each shot
    engine::Ref<Archer> From;

    // An active arrow: the pool's front; when the pool is empty, the oldest spare, else a new
    // copy of the template at the top level. Once more than kMadeOneByOneUpTo were made, running
    // out of both makes half as many spares as were made, so that a battle's arrows are made in a
    // few steps instead of one by one. A spare is a copy made earlier, idle, that wakes when it is
    // handed out as a new copy would: arrows come out, join the physics (collider and body listed
    // last) and stand among the scene's arrows in the same order with spares or without. Only its
    // frame tick comes where it was made, before those of things made since (effects, sounds,
    // units placed later), in the arrows' own order still; that changes nothing, as an arrow's
    // tick reads only where its archer and target stand and whether they are dead, which no
    // frame tick changes.
    static Arrow* GetArrow();
    // Inactive, at the back of the pool. An arrow already idle is left alone (at most once in).
    static void ReturnArrow(Arrow& arrow);
    // Forgets the idle arrows and spares without destroying them (they stay with their scene).
    static void ClearArrowPool();
    // Arrows waiting to be handed out: the pool's and the spares.
    static size_t IdleCount();

    // Launches at `target` from the archer's "ArrowStart"; Damage and From are set before. A gone
    // target (null) leaves the arrow as it is.
    void Fly(BaseUnit* target);
    // The trail among the arrow's children; the template must have one.
    engine::TrailEffect& Trail() const;

    void FrameTick() override;
    void CollisionBegan(const engine::Contact& contact) override;

private:
    static constexpr size_t kMadeOneByOneUpTo = 32;
    // Copies never handed out yet, oldest first, and how many copies were made since the last
    // ClearArrowPool.
    static engine::RingQueue<engine::Ref<Arrow>> Spares;
    static size_t Made;

    static const engine::Object& arrowTemplate();
    static Arrow& arrowOf(engine::Object& copy);
    static void makeSpares(size_t count);

    bool isSelf(const engine::Object& trans) const;
    void destroyArrow();

    engine::Vec3 mLastPos;
    double mTimeCount = 0;  // launch time on the real-time clock
    engine::Ref<BaseUnit> mTarget;
    float mMaxHeight = 0;
    engine::Vec3 mTargetPos;  // refreshed in flight while the target lives; not set at launch
    engine::Vec3 mDir;
    // The archer's side, kept for when the archer itself is gone before the arrow lands.
    bool mFromIsEnemy = false;
};

}  // namespace inkhold
