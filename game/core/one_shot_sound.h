// OneShotSound: the mark of a sound object that MusicManager plays once. The object stays for its
// clip's length plus a second of real time, then goes back, inactive, to the manager's idle sound
// objects to be played again. Only MusicManager adds it. Real-time clock; main thread only.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace inkhold {

class OneShotSound : public engine::Behaviour {
    ENGINE_COMPONENT(OneShotSound)
    engine::Ref<engine::AudioSource> Source;  // on the same object

    // From now, the object is kept for `keepFor` seconds of real time.
    void Keep(float keepFor);
    void FrameTick() override;

private:
    double mStartTime = 0;
    float mKeepFor = 0;
};

}  // namespace inkhold
