// DragListener: hands the drag events of its object (begin, move, end) to three callbacks with
// the pointer event as the UI delivered it; an empty callback leaves its event unanswered.
// Registration is get-or-add, the last one wins. Runs inside the UI event dispatch.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/pointer_handler.h"

namespace inkhold {

class DragListener : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(DragListener)
    using DragCallBack = std::function<void(const engine::PointerEvent& eventData)>;

    // Sets all three callbacks, in this order; an empty one empties its field.
    static DragListener& AddCallBack(engine::Object& trans, DragCallBack onDrag,
                                     DragCallBack onBeginDrag, DragCallBack onEndDrag);

    DragCallBack OnDragCallBack;
    DragCallBack OnBeginDragCallBack;
    DragCallBack OnEndDragCallBack;

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Drag;
    }
    void DragBegin(const engine::PointerEvent& event) override;
    void DragMove(const engine::PointerEvent& event) override;
    void DragEnd(const engine::PointerEvent& event) override;
};

}  // namespace inkhold
