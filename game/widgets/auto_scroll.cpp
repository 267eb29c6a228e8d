/*
 * Runs a ticker as two alternating states, Stay and Transfer, that share the timer `mTimeCount`.
 * FrameTick counts out the pause, then moves the content up until its top item has passed, takes
 * that item off, calls `Change` and returns the content to `mStartPos`. Items are rescaled on each
 * sliding frame, and once in LateFrameTick after ResizeContent has asked for it.
 */
#include "game/widgets/auto_scroll.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/time/clock.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {

void AutoScroll::Created() {
    if (engine::RectTransform* rect = ContentRect(Content.get(), *this)) {
        // Each slide ends by returning here, so a position given to the content later lasts only
        // until the next slide is over.
        mStartPos = rect->anchoredPosition;
    }
}

void AutoScroll::AddChildWithOutResizeContent(const engine::Object& itemExample,
                                              OnAddChildCallBack callBack, std::any param) {
    if (ContentRect(Content.get(), *this) == nullptr) {
        return;
    }
    AddListChild(itemExample, Content->Owner(), mChilds, mChildsBuffer, callBack, param,
                 {.activateReused = true,
                  .activateCopy = false,
                  .order = ListAddSteps::Order::AfterCallBack},
                 *this);
}

void AutoScroll::ResizeContent() {
    engine::RectTransform* rect = ContentRect(Content.get(), *this);
    if (rect == nullptr) {
        return;
    }
    rect->SetSize({rect->Size().x, LineLength(mChilds, Content->spacing, true)});
    // Left to LateFrameTick, so several resizes in one frame cost one layout pass.
    mScaleAtEndOfFrame = true;
}

void AutoScroll::ClearChilds() {
    ClearListChildren(mChilds, mChildsBuffer);
}

void AutoScroll::Play() {
    // Restarting is for pauses only; a slide under way runs to its end.
    if (mState == State::Transfer) {
        return;
    }
    mIsPlaying = true;
    mTimeCount = 0;
}

void AutoScroll::FrameTick() {
    if (!mIsPlaying) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    if (mState == State::Stay) {
        // Compared before adding: a pause lasts StayTimePerUnit and one frame more.
        if (mTimeCount >= StayTimePerUnit) {
            mTimeCount = 0;
            mState = State::Transfer;
        } else {
            mTimeCount += deltaTime;
        }
        return;
    }

    engine::RectTransform* rect = ContentRect(Content.get(), *this);
    engine::Object* top = mChilds.empty() ? nullptr : mChilds.front().get();
    auto* topRect = top ? top->GetComponent<engine::RectTransform>() : nullptr;
    // The slide takes its distance and speed from the top item's height, so it can't go on without
    // an item that still sits under the content.
    if (rect == nullptr || topRect == nullptr || !top->GetTransform().IsChildOf(Content->Owner())) {
        engine::Log::Error(engine::Str("AutoScroll on \"", Owner().Name(),
                                       "\": no item to slide by; the ticker stops"));
        mIsPlaying = false;
        return;
    }
    const float itemHeight = topRect->Size().y;
    // An item 100 units high with a TransTime of 0.5 moves 200 units per second, or 4 units in a
    // frame of 0.02 s.
    rect->anchoredPosition.y += itemHeight / TransTime * deltaTime;
    scaleItems();
    // The last frame may overshoot the item's height; the return to `mStartPos` below discards the
    // excess.
    if (rect->anchoredPosition.y - mStartPos.y <= itemHeight) {
        return;
    }
    // The first child in child order, shown or not: an item taken off stays first until an add
    // reuses it and places it after the shown ones.
    engine::Object& leaving = *rect->Owner().GetTransform().Child(0);
    leaving.SetActive(false);
    const engine::Ref<engine::Object> leavingRef(&leaving);
    // Queued and removed from the shown items before `Change` runs, so the callback finds the
    // lists up to date and its add can reuse this very item.
    mChildsBuffer.push_back(leavingRef);
    std::erase(mChilds, leavingRef);
    if (Change) {
        // A copy is called, since the callback may assign a new `Change` while it runs.
        ChangeCallBack change = Change;
        change(*this);
    }
    // The top item is gone, so the column starts over from its first position; without this it
    // would climb by one item each turn. The state changes only after the callback, so a Play
    // called from `Change` is still ignored.
    rect->anchoredPosition = mStartPos;
    mTimeCount = 0;
    mState = State::Stay;
}

void AutoScroll::LateFrameTick() {
    if (!mScaleAtEndOfFrame) {
        return;
    }
    mScaleAtEndOfFrame = false;
    // The items added this frame have no place until a layout pass has run.
    engine::Ui::UpdateLayout();
    scaleItems();
}

void AutoScroll::scaleItems() {
    engine::RectTransform* rect = ContentRect(Content.get(), *this);
    if (rect == nullptr) {
        return;
    }
    const float contentY = rect->anchoredPosition.y;
    const float contentHeight = rect->Size().y;
    for (const engine::Ref<engine::Object>& item : mChilds) {
        engine::Object* object = item.get();
        auto* itemRect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (itemRect == nullptr) {
            continue;
        }
        // Zero when the item's y plus the content's y equals minus half the content height. With a
        // height of 600 and the content at 0, an item at -300 is on the focus line and gets scale
        // 1; one at -50 is 250 away and gets 0.5 at a ScaleFactor of 500.
        const float distance =
            std::abs(itemRect->anchoredPosition.y + contentY + contentHeight * 0.5f);
        // Items beyond ScaleFactor stay at 0 rather than turning negative, which would mirror
        // them.
        const float scale = std::max(0.0f, 1 - distance / ScaleFactor);
        object->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

}  // namespace inkhold
