// PointerDownListener and PointerUpListener: hand the press (or the release) on their object to
// one callback with the pointer event as the UI delivered it. A release goes to the object that
// took the press, so a PointerUpListener hears it only where something on its object answers the
// press. Registration is get-or-add, the last one wins. Runs inside the UI event dispatch.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/pointer_handler.h"

namespace inkhold {

using PointerCallBack = std::function<void(const engine::PointerEvent& eventData)>;

class PointerDownListener : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(PointerDownListener)
    static PointerDownListener& SetCallBack(engine::Object& trans, PointerCallBack callBack);

    PointerCallBack CallBack;

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Down;
    }
    void PointerDown(const engine::PointerEvent& event) override;
};

class PointerUpListener : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(PointerUpListener)
    static PointerUpListener& SetCallBack(engine::Object& trans, PointerCallBack callBack);

    PointerCallBack CallBack;

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Up;
    }
    void PointerUp(const engine::PointerEvent& event) override;
};

}  // namespace inkhold
