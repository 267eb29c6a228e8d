#include "game/core/effect_pool.h"

#include "engine/core/error.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/time/clock.h"

namespace inkhold {

std::unique_ptr<EffectPool> EffectPool::mInstance;

EffectPool& EffectPool::Instance() {
    if (!mInstance) {
        mInstance.reset(new EffectPool());
    }
    return *mInstance;
}

void EffectPool::ResetInstance() {
    mInstance.reset();
}

engine::Transform* EffectPool::take(EffectQueue& queue, engine::Ref<const engine::Object>& temp,
                                    const char* path) {
    engine::Object* effect = nullptr;
    if (!queue.empty()) {
        effect = queue.front().get();
        queue.pop_front();
    }
    if (effect == nullptr) {
        if (!temp) {
            temp = engine::Resources::LoadTemplate(path);
            if (!temp) {
                throw engine::ContentError(path, "", "effect template not found");
            }
        }
        effect = &engine::Instantiate(*temp);
    }
    effect->SetActive(true);
    return &effect->GetTransform();
}

void EffectPool::giveBack(EffectQueue& queue, engine::Transform* t) {
    t->Owner().SetActive(false);
    queue.push_back(&t->Owner());
}

engine::Transform* EffectPool::GetHitEffect() {
    return take(mHitEffectPool, mHitTemp, "Effects/hit");
}
void EffectPool::ReturnHitEffect(engine::Transform* hit) {
    giveBack(mHitEffectPool, hit);
}
engine::Transform* EffectPool::GetDieEffect() {
    return take(mDieEffectPool, mDieTemp, "Effects/die");
}
void EffectPool::ReturnDieEffect(engine::Transform* die) {
    giveBack(mDieEffectPool, die);
}

void EffectPool::RecreateEffectPool() {
    mHitEffectPool.clear();
    mDieEffectPool.clear();
}

void AutoHideEffect::Enabled() {
    mStartTime = engine::Time::RealTimeSinceStartup();
}

void AutoHideEffect::FrameTick() {
    if (engine::Time::RealTimeSinceStartup() - mStartTime + 1e-7 < HideTime) {
        return;
    }
    if (Type == EffectType::Die) {
        EffectPool::Instance().ReturnDieEffect(&GetTransform());
    } else {
        EffectPool::Instance().ReturnHitEffect(&GetTransform());
    }
}

}  // namespace inkhold
