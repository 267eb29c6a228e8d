#include "engine/audio/voice_clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

const VoiceClock::Voice* VoiceClock::find(VoiceId id) const {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

VoiceClock::Voice* VoiceClock::find(VoiceId id) {
    return const_cast<Voice*>(std::as_const(*this).find(id));
}

void VoiceClock::Start(VoiceId id, AudioClipPtr clip, const VoiceSettings& settings) {
    Stop(id);
    voices_.push_back({id, std::move(clip), settings});
}

void VoiceClock::Change(VoiceId id, const VoiceSettings& settings) {
    if (Voice* voice = find(id)) {
        voice->settings = settings;
    }
}

bool VoiceClock::Stop(VoiceId id) {
    return std::erase_if(voices_, [id](const Voice& v) { return v.id == id; }) > 0;
}

double VoiceClock::PlaybackTime(VoiceId id) const {
    const Voice* voice = find(id);
    return voice == nullptr ? 0 : voice->time;
}

const std::vector<VoiceId>& VoiceClock::Advance(double realSeconds) {
    std::vector<VoiceId>& ended = ended_;
    ended.clear();
    for (Voice& voice : voices_) {
        const double length = voice.clip ? voice.clip->Length() : 0;
        voice.time += realSeconds * std::max(0.0f, voice.settings.pitch);
        if (voice.time < length) {
            continue;
        }
        if (voice.settings.loop && length > 0) {
            voice.time = std::fmod(voice.time, length);
        } else {
            ended.push_back(voice.id);
        }
    }
    std::erase_if(voices_, [&](const Voice& v) {
        return std::find(ended.begin(), ended.end(), v.id) != ended.end();
    });
    return ended;
}

}  // namespace engine
