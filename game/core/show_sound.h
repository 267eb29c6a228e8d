// ShowSound: a sound played each time its object is shown, that is made active or made while
// active: a screen that opens (the win and lose stings), a pooled effect handed out again (hits,
// deaths). It plays through MusicManager::PlaySound, so the sound switch decides whether it is
// heard. Main thread.
#pragma once

#include "engine/core/behaviour.h"
#include "game/core/sound_name.h"

namespace inkhold {

class ShowSound : public engine::Behaviour {
    ENGINE_COMPONENT(ShowSound)
    SoundName Sound;

    void Enabled() override;
};

}  // namespace inkhold
