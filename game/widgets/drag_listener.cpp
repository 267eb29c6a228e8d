/*
 * Passes the begin, move and end of a drag to three callbacks stored on the dragged object.
 * AddCallBack finds or attaches the listener, and the handlers all go through forward.
 */
#include "game/widgets/drag_listener.h"

#include <utility>

#include "engine/core/object.h"

namespace inkhold {
namespace {
// A copy is called: the callback may register others on this object while it runs.
void forward(DragListener::DragCallBack callBack, const engine::PointerEvent& event) {
    // Any of the three may be empty; calling an empty std::function would throw.
    if (callBack) {
        callBack(event);
    }
}
}  // namespace

DragListener& DragListener::AddCallBack(engine::Object& trans, DragCallBack onDrag,
                                        DragCallBack onBeginDrag, DragCallBack onEndDrag) {
    DragListener& listener = *trans.GetOrAddComponent<DragListener>();
    // All three are replaced together, so an empty argument removes the earlier callback.
    listener.OnDragCallBack = std::move(onDrag);
    listener.OnBeginDragCallBack = std::move(onBeginDrag);
    listener.OnEndDragCallBack = std::move(onEndDrag);
    return listener;
}

void DragListener::DragBegin(const engine::PointerEvent& event) {
    forward(OnBeginDragCallBack, event);
}

void DragListener::DragMove(const engine::PointerEvent& event) {
    forward(OnDragCallBack, event);
}

void DragListener::DragEnd(const engine::PointerEvent& event) {
    forward(OnEndDragCallBack, event);
}

}  // namespace inkhold
