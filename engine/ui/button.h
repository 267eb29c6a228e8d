// Button: calls its listeners when clicked (pressed and released on the same object, see
// event_system.h). A switched-off button (the behaviour disabled) or one that is not interactable
// still holds the pointer but calls nobody. Owned by its object; listeners are not copied. Calls
// happen inside the frame's pointer dispatch.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(Button)
    bool interactable = true;
    UiEvent<> onClick;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    PointerEvents HandledPointerEvents() const override { return PointerEvents::Click; }
    void PointerClick(const PointerEvent& event) override;
};

}  // namespace engine
