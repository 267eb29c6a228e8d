/*
 * Turns a row of items into a loop by keeping its x within a band and moving end children across.
 * ToNext and ToPre only raise a flag and clear the distance counter; FrameTick does the moving.
 * Each tick first wraps the position left by the last one, then advances the step, whose flag
 * drops once a full item width is covered.
 */
#include "game/widgets/circle_scroll.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/clock.h"
#include "game/widgets/list_children.h"

namespace inkhold {
void CircleScroll::Created() {
    engine::RectTransform* row = ContentRect(Content.get(), *this);
    if (row == nullptr) {
        return;
    }
    mChilds.clear();
    for (engine::Object* child : row->Owner().GetTransform().Children()) {
        auto* rect = child->GetComponent<engine::RectTransform>();
        if (child->ActiveSelf() && rect != nullptr) {
            mChilds.emplace_back(rect);
        }
    }
    if (mChilds.empty()) {
        engine::Log::Error(
            engine::Str("CircleScroll on \"", Owner().Name(), "\": no active item to scroll over"));
        return;
    }
    // The first active item's width stands for all of them in the wrap and step sums.
    mItemSize = mChilds.front()->Size().x;
    row->anchoredPosition.x = 0;
}

bool CircleScroll::ToNext() {
    // One step at a time: a second one would clear `mMoveCount` halfway and leave the row between
    // items.
    if (mLeftMove || mRightMove) {
        return false;
    }
    mRightMove = true;
    mMoveCount = 0;
    return true;
}

bool CircleScroll::ToPre() {
    if (mLeftMove || mRightMove) {
        return false;
    }
    mLeftMove = true;
    mMoveCount = 0;
    return true;
}

void CircleScroll::SetIndex(int32_t i) {
    if (engine::RectTransform* row = ContentRect(Content.get(), *this)) {
        // With a width of 100, an index of 2 puts x at 200, and three ticks of wrapping bring it
        // to -100.
        row->anchoredPosition.x = mItemSize * static_cast<float>(i);
    }
    mCurIndex = i;
}

void CircleScroll::FrameTick() {
    if (mChilds.empty()) {
        return;
    }
    engine::RectTransform* row = ContentRect(Content.get(), *this);
    if (row == nullptr) {
        return;
    }
    wrap(*row);
    if (mRightMove) {
        mRightMove = !step(*row, -1);
    } else if (mLeftMove) {
        mLeftMove = !step(*row, 1);
    }
}

void CircleScroll::wrap(engine::RectTransform& row) {
    engine::Transform& transform = row.Owner().GetTransform();
    const int count = static_cast<int>(mChilds.size());
    float& x = row.anchoredPosition.x;
    // For five items of width 100 the band runs from -400 to -100. Above it the last child goes to
    // the front and x drops by 100; below it the first goes to the back and x gains 100. The shift
    // offsets the reordering, so the items seem to stay in place.
    if (x > -mItemSize) {
        transform.Child(transform.ChildCount() - 1)->GetTransform().SetAsFirstSibling();
        x -= mItemSize;
    } else if (x < mItemSize * static_cast<float>(1 - count)) {
        transform.Child(0)->GetTransform().SetAsLastSibling();
        x += mItemSize;
    }
}

bool CircleScroll::step(engine::RectTransform& row, float direction) {
    const float frameDistance = engine::Time::DeltaTime() * Speed;
    mMoveCount += frameDistance;
    if (mMoveCount > mItemSize) {
        // Only the rest of the width is added. At 30 units a frame and a width of 100, three
        // frames cover 90 and the fourth adds 10.
        row.anchoredPosition.x += direction * (mItemSize - (mMoveCount - frameDistance));
        return true;
    }
    row.anchoredPosition.x += direction * frameDistance;
    return false;
}

}  // namespace inkhold
