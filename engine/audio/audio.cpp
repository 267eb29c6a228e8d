#include "engine/audio/audio.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_mixer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_readout.h"
#include "engine/time/clock.h"

namespace engine::Audio {
namespace {
constexpr size_t kPrefetchAhead = 8;

struct State {
    std::unique_ptr<Mixer> mixer = std::make_unique<NullMixer>();
    std::vector<Ref<AudioSource>> sources;  // enabled on active objects, in order of enabling
    bool paused = false;                    // the mixer was told the game is suspended
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Install() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    ComponentRegistry::Get()
        .Register<AudioSource>()
        .ResourcePathField("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
    FieldReadout::Register<AudioSource>([](const AudioSource& source, ReadoutFields& out) {
        out.Add("clip", ReadoutValue::Text(source.clip))
            .Add("playing", ReadoutValue::Bool(source.IsPlaying()))
            .Add("loop", ReadoutValue::Bool(source.loop))
            .Add("volume", ReadoutValue::Number(source.volume));
    });
}

void Mix(float realSeconds) {
    // A suspended game keeps its voices where they are, silent.
    const bool paused = Time::Suspended();
    if (paused != state().paused) {
        state().paused = paused;
        state().mixer->SetPaused(paused);
    }
    if (paused) {
        return;
    }
    // Sources lie all over the heap, and so do their handles' entries: each is asked of the cache
    // a few sources ahead, the entry first and the source once the entry has arrived.
    const std::vector<Ref<AudioSource>>& sources = state().sources;
    const size_t count = sources.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * kPrefetchAhead < count) {
            sources[i + 2 * kPrefetchAhead].Prefetch();
        }
        if (i + kPrefetchAhead < count) {
            if (const AudioSource* ahead = sources[i + kPrefetchAhead].get()) {
                ahead->PrefetchVoice();
            }
        }
        if (AudioSource* source = sources[i].get()) {
            source->SyncVoice();
        }
    }
    state().mixer->Advance(realSeconds);
}

void Reset() {
    UseMixer(nullptr);
    // The objects went without hooks: nothing would take them off the list.
    state().sources.clear();
    AudioClips::ClearCache();
}

void UseMixer(std::unique_ptr<Mixer> mixer) {
    state().mixer->StopAll();
    state().mixer = mixer ? std::move(mixer) : std::make_unique<NullMixer>();
    state().paused = false;
}

Mixer& CurrentMixer() {
    return *state().mixer;
}

VoiceId NextVoiceId() {
    static VoiceId last = 0;
    return ++last;
}

void Track(AudioSource& source) {
    Ref<AudioSource> ref(&source);
    auto& sources = state().sources;
    if (std::find(sources.begin(), sources.end(), ref) == sources.end()) {
        sources.push_back(ref);
    }
}

void Untrack(AudioSource& source) {
    std::erase(state().sources, Ref<AudioSource>(&source));
}

}  // namespace engine::Audio
