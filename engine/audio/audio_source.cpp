/*
 * Keeps at most one voice on the current mixer, along with the settings last sent to it. Play ends
 * the old voice and starts the clip under a new id; SyncVoice later sends settings only when they
 * differ from the sent ones.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clips.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

AudioClipPtr AudioSource::Clip() {
    // The path is remembered even when the load fails, so a bad path is not loaded again until
    // `clip` changes.
    if (clip != loadedPath_) {
        loadedPath_ = clip;
        loaded_ = clip.empty() ? nullptr : AudioClips::Load(clip);
    }
    return loaded_;
}

void AudioSource::SetClip(AudioClipPtr audioClip) {
    loaded_ = std::move(audioClip);
    // Both strings are set together, so Clip() sees no change and does not replace this clip by
    // loading its name.
    clip = loadedPath_ = loaded_ ? loaded_->Name() : std::string();
}

VoiceSettings AudioSource::Settings() const {
    return {loop, mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f), pitch};
}

void AudioSource::Play() {
    Stop();
    AudioClipPtr playing = Clip();
    if (!playing) {
        Log::Error(Str("AudioSource on \"", Owner().Name(), "\": no clip to play",
                       clip.empty() ? "" : " (\"" + clip + "\" did not load)"));
        return;
    }
    voice_ = Audio::NextVoiceId();
    sent_ = Settings();
    Audio::CurrentMixer().Start(voice_, std::move(playing), sent_);
}

void AudioSource::Stop() {
    if (voice_ != 0) {
        Audio::CurrentMixer().Stop(voice_);
        voice_ = 0;
    }
}

bool AudioSource::IsPlaying() const {
    return voice_ != 0 && Audio::CurrentMixer().IsPlaying(voice_);
}

double AudioSource::PlaybackTime() const {
    return voice_ == 0 ? 0 : Audio::CurrentMixer().PlaybackTime(voice_);
}

void AudioSource::SyncVoice() {
    if (!IsPlaying()) {
        return;
    }
    VoiceSettings now = Settings();
    if (!(now == sent_)) {
        sent_ = now;
        Audio::CurrentMixer().Change(voice_, now);
    }
}

void AudioSource::Enabled() {
    Audio::Track(*this);
    // A clip set from code counts even if its name is empty.
    if (playOnAwake && (!clip.empty() || loaded_)) {
        Play();
    }
}

void AudioSource::Disabled() {
    Stop();
    Audio::Untrack(*this);
}

}  // namespace engine
