// The OpenAL back end: one AL source per playing voice and one AL buffer per clip, uploaded when
// the clip first plays and freed once no one holds the clip. Voice time and "is playing" come from
// the same VoiceClock as the null mixer, on the frame's real time, so the game sees the same
// voices with a device or without one; the device only makes the sound. Built into the apps only
// (library inkhold_openal). Main thread only.
#pragma once

#include <memory>

#include "engine/audio/mixer.h"

namespace engine {

// A mixer on the default audio device. When no device or context opens, logs an error and gives
// a NullMixer, so the run goes on in silence.
std::unique_ptr<Mixer> OpenAudioDevice();

}  // namespace engine
