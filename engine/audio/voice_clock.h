// VoiceClock: the time and state of every playing voice, kept on the frame's real time. Both
// back ends keep their voices with it, so "is playing" and "time" mean the same with a device or
// without one. Owned by a mixer; main thread only.
#pragma once

#include <vector>

#include "engine/audio/mixer.h"

namespace engine {

class VoiceClock {
public:
    void Start(VoiceId id, AudioClipPtr clip, const VoiceSettings& settings);
    void Change(VoiceId id, const VoiceSettings& settings);
    // False when there was no such voice.
    bool Stop(VoiceId id);
    void StopAll() { voices_.clear(); }

    bool IsPlaying(VoiceId id) const { return find(id) != nullptr; }
    double PlaybackTime(VoiceId id) const;
    size_t Count() const { return voices_.size(); }

    // Moves every voice on by `realSeconds` × its pitch; looping voices wrap, the others end at
    // the clip's length. Returns the voices that ended, which are forgotten; the list is valid
    // until the next Advance (its storage is kept, so a steady frame allocates nothing).
    const std::vector<VoiceId>& Advance(double realSeconds);

private:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        VoiceSettings settings;
        double time = 0;
    };
    const Voice* find(VoiceId id) const;
    Voice* find(VoiceId id);

    std::vector<Voice> voices_;   // in the order started
    std::vector<VoiceId> ended_;  // by the last Advance
    // Ids are handed out rising, so the voices, in the order started, are in the order of their
    // ids and are found by halving; ids started out of order fall back to a walk.
    bool idsAscending_ = true;
};

}  // namespace engine
