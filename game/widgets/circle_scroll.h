// CircleScroll: an endless carousel over a row of items of one width. It sits on the object of
// its row layout group `Content`, whose children are the items; ToNext and ToPre slide the row by
// exactly one item at `Speed` units per second, and the row wraps by moving its end child to the
// other end whenever it runs out on one side (at most one per tick). The scene owns the items.
// Frame time; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

class CircleScroll : public engine::Behaviour {
    ENGINE_COMPONENT(CircleScroll)

    // Start a step to the next item (the row moves left) or the previous one (it moves right);
    // false, and nothing changes, while a step is under way.
    bool ToNext();
    bool ToPre();
    // Puts the row's anchored x at item width × i (y kept); the wrap then rotates children, one
    // per tick, until the row stands at or left of minus one item width.
    void SetIndex(int32_t i);

    engine::Ref<engine::HorizontalLayoutGroup> Content;
    float Speed = 1500;

    void Created() override;
    void FrameTick() override;

private:
    void wrap(engine::RectTransform& row);
    // Moves the row by `direction` × one frame's distance, or by the rest of the step on its
    // last frame; true once the step is done.
    bool step(engine::RectTransform& row, float direction);

    // The active children when the carousel was made.
    std::vector<engine::Ref<engine::RectTransform>> mChilds;
    float mItemSize = 0;
    int32_t mCurIndex = 0;
    // An index to go to next; nothing uses it yet.
    int32_t mNextIndex = 0;
    bool mLeftMove = false;
    bool mRightMove = false;
    float mMoveCount = 0;
};

}  // namespace inkhold
