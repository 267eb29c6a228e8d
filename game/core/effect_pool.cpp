#include "game/core/effect_pool.h"

#include "engine/core/error.h"
#include "engine/core/world.h"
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

namespace {

// Pools up to this size grow one object at a time, as they are needed; larger ones by half of
// what they have made each time they run dry, so that they stop growing after a few steps.
constexpr size_t kGrowOneByOneUpTo = 32;

const engine::Object& effectTemplate(engine::Ref<const engine::Object>& temp, const char* path) {
    if (!temp) {
        temp = engine::Resources::LoadTemplate(path);
        if (!temp) {
            throw engine::ContentError(path, "", "effect template not found");
        }
    }
    return *temp;
}

// `count` idle copies of `effect`, made under an inactive holder so that none of them wakes
// (shows, sounds, starts its timer) before it is handed out.
void makeIdle(const engine::Object& effect, size_t count, EffectQueue& idle) {
    engine::Object& holder = engine::World::Get().CreateObject("effect stock");
    holder.SetActive(false);
    for (size_t i = 0; i < count; ++i) {
        engine::Object& copy = engine::Instantiate(effect, &holder);
        copy.SetActive(false);
        copy.SetParent(nullptr, engine::Placement::KeepWorld);
        idle.push_back(&copy);
    }
    holder.Destroy();
}

}  // namespace

engine::Transform* EffectPool::take(Stock& stock, const char* path) {
    engine::Object* effect = nullptr;
    if (!stock.idle.empty()) {
        effect = stock.idle.front().get();
        stock.idle.pop_front();
    }
    if (effect == nullptr) {
        const engine::Object& temp = effectTemplate(stock.temp, path);
        effect = &engine::Instantiate(temp);
        ++stock.made;
        if (stock.made > kGrowOneByOneUpTo && stock.idle.empty()) {
            const size_t more = stock.made / 2;
            makeIdle(temp, more, stock.idle);
            stock.made += more;
        }
    }
    effect->SetActive(true);
    return &effect->GetTransform();
}

void EffectPool::giveBack(Stock& stock, engine::Transform* t) {
    t->Owner().SetActive(false);
    stock.idle.push_back(&t->Owner());
}

engine::Transform* EffectPool::GetHitEffect() {
    return take(mHit, "Effects/hit");
}
void EffectPool::ReturnHitEffect(engine::Transform* hit) {
    giveBack(mHit, hit);
}
engine::Transform* EffectPool::GetDieEffect() {
    return take(mDie, "Effects/die");
}
void EffectPool::ReturnDieEffect(engine::Transform* die) {
    giveBack(mDie, die);
}

void EffectPool::RecreateEffectPool() {
    mHit.idle.clear();
    mHit.made = 0;
    mDie.idle.clear();
    mDie.made = 0;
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
