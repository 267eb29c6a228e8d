/*
 * Invokes the listeners on a click, checking interactability at that moment.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::PointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace engine
