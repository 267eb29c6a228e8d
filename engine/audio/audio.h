// The audio module: the mixer in use (the null mixer by default and after every reset; the app
// installs OpenAL), AudioSource for templates, the frame's audio step and the check of clip files.
//   audio.mix  FrameStage::Render  settings of playing sources reach their voices, then the mixer
//                                  advances by the frame's real (unscaled) seconds
// Main thread only.
#pragma once

#include <memory>

#include "engine/audio/mixer.h"

namespace engine {

class AudioSource;

namespace Audio {

// Registers AudioSource (fields by member name), the audio step, the reset hook "audio" and the
// content check "audio.clips". Idempotent.
void Install();

// Puts `mixer` in use; null puts a null mixer in. Voices of the mixer it replaces stop.
void UseMixer(std::unique_ptr<Mixer> mixer);
Mixer& CurrentMixer();
// A voice id never handed out before in this process.
VoiceId NextVoiceId();

// [SECTION] Used by AudioSource's Enabled() and Disabled()
void Track(AudioSource& source);
void Untrack(AudioSource& source);

}  // namespace Audio
}  // namespace engine
