// Pools of hit and death effects: finished effect objects wait inactive in two first-in-first-out
// queues and are handed out again. Each effect object carries an AutoHideEffect that gives it back
// a fixed time (real time) after it was shown. Made on first use, kept for the run; the queues
// never destroy their objects. A large pool that runs dry grows by half of what it has made, so
// that a battle's thousands of effects are made in a few frames instead of one by one.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/ring_queue.h"
#include "engine/scene/fields.h"

namespace inkhold {

enum class EffectType { Hit = 0, Die = 1 };

// Ring queues: once as many effects have been out at once as ever will be, handing them out
// and back allocates nothing.
using EffectQueue = engine::RingQueue<engine::Ref<engine::Object>>;

class EffectPool {
public:
    static EffectPool& Instance();
    static void ResetInstance();

    // An active effect object's placement, from the queue's front or newly made.
    engine::Transform* GetHitEffect();
    void ReturnHitEffect(engine::Transform* hit);
    engine::Transform* GetDieEffect();
    void ReturnDieEffect(engine::Transform* die);
    // Empties both queues (their objects stay where they are).
    void RecreateEffectPool();

    size_t HitQueueSize() const { return mHit.idle.size(); }
    size_t DieQueueSize() const { return mDie.idle.size(); }

private:
    EffectPool() = default;
    // One kind of effect: its template, its idle objects, and how many it has made since the
    // queue was last emptied.
    struct Stock {
        engine::Ref<const engine::Object> temp;
        EffectQueue idle;
        size_t made = 0;
    };
    static engine::Transform* take(Stock& stock, const char* path);
    static void giveBack(Stock& stock, engine::Transform* t);

    static std::unique_ptr<EffectPool> mInstance;
    Stock mHit;
    Stock mDie;
};

class AutoHideEffect : public engine::Behaviour {
    ENGINE_COMPONENT(AutoHideEffect)
    float HideTime = 2;
    EffectType Type = EffectType::Hit;

    void Enabled() override;
    void FrameTick() override;

private:
    double mStartTime = 0;
};

}  // namespace inkhold

ENGINE_ENUM_NAMES(inkhold::EffectType, "Hit", "Die")
