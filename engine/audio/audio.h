// The audio module: the mixer in use (the null mixer by default and after every reset; the app
// installs OpenAL), AudioSource for templates, the frame's mix at the AudioMix stage, the run reset
// and the check of clip files (AudioClips::CheckAll), all but the mixer wired by the engine
// installer. Main thread only.
#pragma once

#include <memory>

#include "engine/audio/mixer.h"

namespace engine {

class AudioSource;

namespace Audio {

// Registers AudioSource (fields by member name) for templates. Idempotent.
void Install();
// The frame's mix: the settings of playing sources reach their voices, then the mixer advances
// by `realSeconds`, the frame's real (unscaled) time.
void Mix(float realSeconds);
// Puts the null mixer back and forgets the sources (their objects went without hooks) and the
// cached clips.
void Reset();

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
