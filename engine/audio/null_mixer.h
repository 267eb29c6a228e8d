// NullMixer: plays nothing, keeps time. The back end of tests and headless runs, and the fallback
// when no audio device opens. Voices end when their clip's length has passed (voice_clock.h).
#pragma once

#include "engine/audio/mixer.h"
#include "engine/audio/voice_clock.h"

namespace engine {

class NullMixer : public Mixer {
public:
    std::string_view Name() const override { return "null"; }
    void Start(VoiceId id, AudioClipPtr clip, const VoiceSettings& settings) override {
        clock_.Start(id, std::move(clip), settings);
    }
    void Change(VoiceId id, const VoiceSettings& settings) override { clock_.Change(id, settings); }
    void Stop(VoiceId id) override { clock_.Stop(id); }
    void StopAll() override { clock_.StopAll(); }
    bool IsPlaying(VoiceId id) const override { return clock_.IsPlaying(id); }
    double PlaybackTime(VoiceId id) const override { return clock_.PlaybackTime(id); }
    size_t PlayingCount() const override { return clock_.Count(); }
    void Advance(double realSeconds) override { clock_.Advance(realSeconds); }

private:
    VoiceClock clock_;
};

}  // namespace engine
