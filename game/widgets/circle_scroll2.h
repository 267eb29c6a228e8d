// CircleScroll2: a horizontal pager over the children of its object (pages of one width). A
// swipe on it of more than `offset` screen pixels slides it by one page at `speed` units per
// second, and the last frame snaps it onto the page; it stops at the first and the last page and
// refuses swipes while sliding. The scene owns the pages. Pointer events come inside the UI event
// dispatch; the slide runs on frame time. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

class CircleScroll2 : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(CircleScroll2)
    // The least swipe, in screen pixels.
    float offset = 2;
    float speed = 500;

    void Created() override;
    void FrameTick() override;
    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Down | engine::PointerEvents::Up;
    }
    void PointerDown(const engine::PointerEvent& event) override;
    void PointerUp(const engine::PointerEvent& event) override;

private:
    // Moves `rt` by `direction` × one frame's distance; on the frame that would pass a whole
    // page it does not move and answers true (the move is over).
    bool slide(engine::RectTransform& rect, float direction);

    engine::Ref<engine::RectTransform> rt;
    float startX = 0;
    float endX = 0;
    bool isLeftMove = false;
    bool isRightMove = false;
    int32_t newIndex = 0;
    float mMoveCount = 0;
    float ItemSizeX = 0;
    int32_t mMaxIndex = 0;
    // Every child when the pager was made, shown or not.
    std::vector<engine::Ref<engine::RectTransform>> mChilds;
};

}  // namespace inkhold
