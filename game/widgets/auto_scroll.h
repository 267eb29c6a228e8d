// AutoScroll: a vertical ticker. Once playing it rests on the top item for `StayTimePerUnit`
// seconds, slides the column up by that item's height in `TransTime` seconds, takes the item that
// left the top off (switched off, queued for reuse), tells `Change`, jumps back to where it
// started and rests again; items shrink with their distance from the focus line. The owner adds
// one item in each Change to keep it turning. Owns its items; never destroys them. Frame time
// (stops at time scale 0); main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/layout_group.h"
#include "game/widgets/list_children.h"

namespace inkhold {

class AutoScroll : public engine::Behaviour {
    ENGINE_COMPONENT(AutoScroll)
    enum class State : int32_t { Stay = 0, Transfer = 1 };
    using OnAddChildCallBack = ListItemCallBack;
    using ChangeCallBack = std::function<void(AutoScroll& scroll)>;

    // As VerticalList's: a reused item switched on (a new copy as its template is), under the
    // content, filled by `callBack(item, param)`, placed right after the shown items, appended.
    void AddChildWithOutResizeContent(const engine::Object& itemExample,
                                      OnAddChildCallBack callBack, std::any param);
    // The content as high as the shown items and the spacing between them (width kept); the items
    // are scaled once at the end of this frame, after the layout has placed them.
    void ResizeContent();
    void ClearChilds();
    // Starts the ticker, or restarts the current pause; ignored during a slide. Nothing stops it.
    void Play();

    engine::Ref<engine::VerticalLayoutGroup> Content;
    float StayTimePerUnit = 2;
    float TransTime = 0.5f;
    // Distance from the focus line at which an item's scale reaches 0.
    float ScaleFactor = 500;
    ChangeCallBack Change;

    void Created() override;
    void FrameTick() override;
    void LateFrameTick() override;

private:
    void scaleItems();

    ListChildren mChilds;
    ListChildQueue mChildsBuffer;
    bool mIsPlaying = false;
    float mTimeCount = 0;
    State mState = State::Stay;
    engine::Vec2 mStartPos;
    bool mScaleAtEndOfFrame = false;
};

}  // namespace inkhold
