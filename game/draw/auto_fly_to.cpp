/*
 * Keeps copies of one item in two lists, idle and in flight, and moves each between them. AddItem
 * takes an idle copy or makes one, places it, starts its jump and hooks its OnEnd; when the flight
 * ends, onFlyEnd puts the copy back and tells the listener. The copy's start position must be set
 * before StartJump, which records it.
 */
#include "game/draw/auto_fly_to.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "game/draw/auto_fly_item.h"
#include "game/draw/fly_space.h"

namespace inkhold {

void AutoFlyTo::AddItem(engine::Vec3 startPos) {
    if (!Item) {
        throw engine::EngineError(
            engine::Str("AutoFlyTo on \"", Owner().Name(), "\": no Item to send"));
    }
    engine::Object* copy = nullptr;
    // Idle copies that were destroyed from outside are skipped rather than reused.
    while (!mItemPool.empty() && copy == nullptr) {
        copy = mItemPool.front().get();
        mItemPool.pop_front();
    }
    if (copy == nullptr) {
        // The model is switched on just for the copying, so that the new copy is made active while
        // the model itself stays hidden.
        Item->SetActive(true);
        copy = &engine::Instantiate(*Item, &Owner(), engine::Placement::KeepLocal);
        Item->SetActive(false);
    } else {
        copy->SetActive(true);
    }
    auto* fly = copy->GetComponent<AutoFlyItem>();
    if (fly == nullptr) {
        // The copy has joined neither list yet, so it is destroyed here rather than left behind.
        copy->Destroy();
        throw engine::EngineError(engine::Str("AutoFlyTo on \"", Owner().Name(), "\": Item \"",
                                              Item->Name(), "\" has no AutoFlyItem"));
    }
    SetFlyPosition(*copy, startPos);
    fly->Target = Target;
    fly->StartJump();
    engine::Ref<AutoFlyTo> self = this;
    fly->OnEnd = [self](engine::Object& item) {
        if (self) {
            self->onFlyEnd(item);
        }
    };
    mItems.push_back(copy);
}

void AutoFlyTo::onFlyEnd(engine::Object& self) {
    returnToPool(self);
    if (mItems.empty()) {
        // Done before OnHitTarget, so a listener that sends more items can switch the object on
        // again without it being turned off afterwards.
        Owner().SetActive(false);
    }
    if (OnHitTarget) {
        OnHitTarget();
    }
}

void AutoFlyTo::returnToPool(engine::Object& item) {
    item.SetActive(false);
    mItemPool.push_back(&item);
    engine::Ref<engine::Object> ref = &item;
    mItems.erase(std::remove(mItems.begin(), mItems.end(), ref), mItems.end());
}

}  // namespace inkhold
