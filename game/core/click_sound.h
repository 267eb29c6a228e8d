// ClickSound: plays the clip of the ButtonSound beside it on every click of its object, through
// MusicManager::PlayButtonSound, so that the sound switch decides whether it is heard. Placed on
// the buttons and toggles of the screens' templates; runs inside the UI event dispatch, main
// thread. A ClickSound without a ButtonSound beside it is an authoring error, logged at the click.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handler.h"

namespace inkhold {

class ClickSound : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(ClickSound)

    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Click;
    }
    void PointerClick(const engine::PointerEvent& event) override;
};

}  // namespace inkhold
