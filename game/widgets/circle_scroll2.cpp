/*
 * Turns swipes into page slides. PointerDown stores where the finger landed, PointerUp compares it
 * with the release point and raises at most one direction flag, and FrameTick slides while a flag
 * is up. `newIndex` is the page at rest; it changes only when a slide ends, and the final position
 * is computed from it.
 */
#include "game/widgets/circle_scroll2.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/time/clock.h"

namespace inkhold {

void CircleScroll2::Created() {
    rt = Owner().GetComponent<engine::RectTransform>();
    mChilds.clear();
    for (engine::Object* child : Owner().GetTransform().Children()) {
        if (auto* rect = child->GetComponent<engine::RectTransform>()) {
            mChilds.emplace_back(rect);
        }
    }
    // Index of the last page, where forward swipes stop.
    mMaxIndex = static_cast<int32_t>(mChilds.size()) - 1;
    if (!rt || mChilds.empty()) {
        engine::Log::Error(engine::Str("CircleScroll2 on \"", Owner().Name(), "\": ",
                                       rt ? "no page to turn" : "its object has no RectTransform"));
        return;
    }
    ItemSizeX = mChilds.front()->Size().x;
}

void CircleScroll2::PointerDown(const engine::PointerEvent& event) {
    startX = event.position.x;
}

void CircleScroll2::PointerUp(const engine::PointerEvent& event) {
    endX = event.position.x;
    if (isLeftMove || isRightMove) {
        return;
    }
    // Positive for a swipe to the left, which leads to the next page: down at 300 and up at 280
    // gives 20. A swipe of exactly `offset` does nothing.
    const float swipe = startX - endX;
    if (swipe > offset) {
        engine::Log::Info(std::to_string(newIndex));
        engine::Log::Info(std::to_string(mMaxIndex));
        if (newIndex != mMaxIndex) {
            isRightMove = true;
        }
    }
    if (swipe < -offset && newIndex != 0) {
        isLeftMove = true;
    }
}

void CircleScroll2::FrameTick() {
    engine::RectTransform* rect = rt.get();
    if (rect == nullptr) {
        return;
    }
    // Becomes 1 or -1 only on the tick that ends a slide.
    int32_t turned = 0;
    if (isRightMove) {
        if (slide(*rect, -1)) {
            isRightMove = false;
            turned = 1;
        }
    } else if (isLeftMove) {
        if (slide(*rect, 1)) {
            isLeftMove = false;
            turned = -1;
        }
    }
    if (turned != 0) {
        // Placed by index rather than by adding up frames, so rounding can't build up over many
        // turns: page 2 at a width of 100 lies at x = -200.
        newIndex += turned;
        // Snapping also puts the pager back on the y axis of its anchors.
        rect->anchoredPosition = {-ItemSizeX * static_cast<float>(newIndex), 0};
    }
}

bool CircleScroll2::slide(engine::RectTransform& rect, float direction) {
    const float frameDistance = engine::Time::DeltaTime() * speed;
    mMoveCount += frameDistance;
    if (mMoveCount > ItemSizeX) {
        // Cleared for the next slide. At 10 units a frame and a width of 95, nine frames move 90
        // and the tenth ends here, leaving the last 5 to the caller's snap.
        mMoveCount = 0;
        return true;
    }
    rect.anchoredPosition.x += direction * frameDistance;
    return false;
}

}  // namespace inkhold
