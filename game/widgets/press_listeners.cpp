/*
 * Two components that each pass one kind of pointer event to a replaceable callback. Both go
 * through forward(), which takes the callback by value and ignores an empty one, so registering an
 * empty callback silences a listener without removing it.
 */
#include "game/widgets/press_listeners.h"

#include <utility>

#include "engine/core/object.h"

namespace inkhold {
namespace {
// A copy is called: the callback may register another one on this object while it runs.
void forward(PointerCallBack callBack, const engine::PointerEvent& event) {
    if (callBack) {
        callBack(event);
    }
}
}  // namespace

PointerDownListener& PointerDownListener::SetCallBack(engine::Object& trans,
                                                      PointerCallBack callBack) {
    PointerDownListener& listener = *trans.GetOrAddComponent<PointerDownListener>();
    // Replaces the callback of a listener that was already attached, so repeated calls do not
    // stack up.
    listener.CallBack = std::move(callBack);
    return listener;
}

void PointerDownListener::PointerDown(const engine::PointerEvent& event) {
    forward(CallBack, event);
}

PointerUpListener& PointerUpListener::SetCallBack(engine::Object& trans, PointerCallBack callBack) {
    PointerUpListener& listener = *trans.GetOrAddComponent<PointerUpListener>();
    listener.CallBack = std::move(callBack);
    return listener;
}

void PointerUpListener::PointerUp(const engine::PointerEvent& event) {
    forward(CallBack, event);
}

}  // namespace inkhold
