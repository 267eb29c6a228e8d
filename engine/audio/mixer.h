// Mixer: the audio back end that plays voices (a clip playing with its settings), named by ids
// the Audio module hands out. The Audio module owns the mixer in use (audio.h). Voices run on
// real time, so music goes on at time scale 0; a suspended game pauses them. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = uint64_t;  // 0 is no voice

struct VoiceSettings {
    bool loop = false;
    float volume = 1;  // 0..1, mute already applied
    float pitch = 1;   // playback rate: 2 plays an octave up in half the time
    bool operator==(const VoiceSettings&) const = default;
};

// Advance() gets the frame's unscaled delta once per frame. A voice started before or during a
// frame is advanced by that whole frame: after Play and n frames its time is n × delta × pitch.
class Mixer {
public:
    virtual ~Mixer() = default;
    virtual std::string_view Name() const = 0;

    // Starts `clip` from its beginning as voice `id` (a new id each time).
    virtual void Start(VoiceId id, AudioClipPtr clip, const VoiceSettings& settings) = 0;
    virtual void Change(VoiceId id, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void StopAll() = 0;

    // False once a voice was stopped or, not looping, played to its end; also for unknown ids.
    virtual bool IsPlaying(VoiceId id) const = 0;
    // Seconds into the clip (0 when not playing).
    virtual double PlaybackTime(VoiceId id) const = 0;
    virtual size_t PlayingCount() const = 0;

    // Once per frame with the frame's real seconds: time goes on and finished voices are freed.
    virtual void Advance(double realSeconds) = 0;

    // Paused voices are silent and keep their place (Advance gets 0 meanwhile); resumed, they go
    // on from there. A back end whose voices are only timed has nothing more to do.
    virtual void SetPaused(bool) {}
};

}  // namespace engine
