// AutoFlyTo: sends copies of one item (a coin picture) from start points to one target (a counter)
// and says so after each arrival. Object pool: the copies live under its object, are made only
// when none is idle and never destroyed. Clocks: those of AutoFlyItem.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace inkhold {

class AutoFlyTo : public engine::Behaviour {
    ENGINE_COMPONENT(AutoFlyTo)
    using HitCallBack = std::function<void()>;

    // The item's model: a switched-off child of this object carrying an AutoFlyItem.
    engine::Ref<engine::Object> Item;
    engine::Ref<engine::Object> Target;
    // Called after each arrival, once the copy is back in the pool; may be empty.
    HitCallBack OnHitTarget;

    // For copies added from now on; copies in flight keep their target.
    void SetTarget(engine::Object* target) { Target = target; }
    // Sends one copy from `startPos` (in the units of fly_space.h). The object switches itself
    // off when its last copy arrives: switch it on before adding copies, since copies under a
    // switched-off object do not move.
    void AddItem(engine::Vec3 startPos);

    size_t ItemsInFlight() const { return mItems.size(); }
    size_t IdleItems() const { return mItemPool.size(); }

private:
    void onFlyEnd(engine::Object& self);
    void returnToPool(engine::Object& item);

    std::deque<engine::Ref<engine::Object>> mItemPool;
    std::vector<engine::Ref<engine::Object>> mItems;
};

}  // namespace inkhold
