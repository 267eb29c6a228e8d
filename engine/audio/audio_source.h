// AudioSource: plays one clip at a time on the current mixer, as music or a sound effect. The
// clip is named by resource path ("Audios/bgm") in templates, or set in code. Changes to volume,
// pitch, loop and mute reach a playing voice at the end of the frame (the audio step). Voices keep
// real time (mixer.h): a source plays on while the game is paused. Main thread only.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource)

    // [SECTION] Template fields
    std::string clip;  // resource path; loaded on first play
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;
    bool playOnAwake = true;  // plays each time the source becomes active, if it has a clip
    bool mute = false;        // plays on, silently

    // [SECTION] Playing
    // Starts the clip from its beginning (again, if it was playing). Without a clip, or with one
    // that does not load, logs an error and stays silent.
    void Play();
    void Stop();
    // False once stopped or, not looping, once the clip's length has passed.
    bool IsPlaying() const;
    // Seconds into the clip.
    double PlaybackTime() const;

    // The clip `clip` names (loaded and kept), or the one set in code; null when none.
    AudioClipPtr Clip();
    // Sets the clip from code; `clip` becomes its name. Takes effect on the next Play().
    void SetClip(AudioClipPtr audioClip);

    VoiceSettings Settings() const;
    // Sends changed settings to the playing voice; the frame's audio step calls it.
    void SyncVoice();
    // Asks the cache for what SyncVoice reads first (whether a voice plays), for the audio step's
    // walk over every source.
    void PrefetchVoice() const { __builtin_prefetch(&voice_); }

private:
    void Enabled() override;
    void Disabled() override;

    AudioClipPtr loaded_;
    std::string loadedPath_;  // what `clip` was when loaded_ was taken
    VoiceId voice_ = 0;
    VoiceSettings sent_;
};

}  // namespace engine
