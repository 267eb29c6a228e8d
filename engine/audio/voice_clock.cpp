/*
 * Keeps the playing voices in one vector, in the order started, and moves their times on by the
 * seconds the caller passes in. Start, Change, Stop and PlaybackTime look a voice up by id through
 * find, whose way of searching depends on a flag that Start maintains. Advance drops the finished
 * voices and hands back their ids.
 */
#include "engine/audio/voice_clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

const VoiceClock::Voice* VoiceClock::find(VoiceId id) const {
    // Halving needs rising ids. Removing voices keeps the order, so only Start has to watch it.
    if (idsAscending_) {
        auto it = std::lower_bound(voices_.begin(), voices_.end(), id,
                                   [](const Voice& v, VoiceId wanted) { return v.id < wanted; });
        return it != voices_.end() && it->id == id ? &*it : nullptr;
    }
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

VoiceClock::Voice* VoiceClock::find(VoiceId id) {
    return const_cast<Voice*>(std::as_const(*this).find(id));
}

void VoiceClock::Start(VoiceId id, AudioClipPtr clip, const VoiceSettings& settings) {
    // Drops an earlier voice of this id first, so an id occurs at most once and its time begins at
    // 0 again.
    Stop(id);
    if (voices_.empty()) {
        idsAscending_ = true;
    } else if (id < voices_.back().id) {
        idsAscending_ = false;
    }
    voices_.push_back({id, std::move(clip), settings});
}

void VoiceClock::Change(VoiceId id, const VoiceSettings& settings) {
    if (Voice* voice = find(id)) {
        voice->settings = settings;
    }
}

bool VoiceClock::Stop(VoiceId id) {
    const Voice* voice = find(id);
    if (voice == nullptr) {
        return false;
    }
    voices_.erase(voices_.begin() + (voice - voices_.data()));
    return true;
}

double VoiceClock::PlaybackTime(VoiceId id) const {
    const Voice* voice = find(id);
    return voice == nullptr ? 0 : voice->time;
}

const std::vector<VoiceId>& VoiceClock::Advance(double realSeconds) {
    std::vector<VoiceId>& ended = ended_;
    ended.clear();
    // The ones that go on close up behind the ended, keeping the order started.
    size_t kept = 0;
    for (Voice& voice : voices_) {
        const double length = voice.clip ? voice.clip->Length() : 0;
        voice.time += realSeconds * std::max(0.0f, voice.settings.pitch);
        bool goesOn = voice.time < length;
        // A looping voice of length 2 that reaches 2.3 goes on at 0.3. The length test keeps fmod
        // from a zero divisor, so a voice without a clip ends even when it loops.
        if (!goesOn && voice.settings.loop && length > 0) {
            voice.time = std::fmod(voice.time, length);
            goesOn = true;
        }
        if (!goesOn) {
            ended.push_back(voice.id);
            continue;
        }
        if (&voice != &voices_[kept]) {
            voices_[kept] = std::move(voice);
        }
        ++kept;
    }
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(kept), voices_.end());
    return ended;
}

}  // namespace engine
