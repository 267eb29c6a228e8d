// ButtonSound: the sound a button plays, set where the component is placed; the screens hand it
// to MusicManager::PlayButtonSound. It does nothing on its own.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace inkhold {

class ButtonSound : public engine::Behaviour {
    ENGINE_COMPONENT(ButtonSound)
    engine::AudioClipPtr Sound;
};

}  // namespace inkhold
