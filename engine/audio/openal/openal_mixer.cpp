/*
 * Plays voices through OpenAL while a VoiceClock decides how long each one lasts. Start puts the
 * voice on the clock first, then finds or uploads the clip's buffer and plays it on a source of
 * its own; a voice that gets no buffer or source is still timed. Advance moves the clock, frees
 * the sources of ended voices and then the buffers of clips that are gone. OpenAudioDevice builds
 * the mixer, or a NullMixer when the device or its context fails.
 */
#include "engine/audio/openal/openal_mixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>

#include "engine/audio/null_mixer.h"
#include "engine/audio/voice_clock.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// AL refuses a pitch of 0; a voice at pitch 0 holds still on the clock anyway.
constexpr float kLowestPitch = 0.01f;

// Owns the device and the context it is given and closes both when destroyed.
class OpenAlMixer : public Mixer {
public:
    OpenAlMixer(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenAlMixer() override {
        // The order matters: AL does not delete a buffer that a source still uses, and the context
        // has to go before its device is closed.
        StopAll();
        for (const auto& [clip, buffer] : buffers_) {
            alDeleteBuffers(1, &buffer.id);
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string_view Name() const override { return "openal"; }

    void Start(VoiceId id, AudioClipPtr clip, const VoiceSettings& settings) override {
        // Should an id come twice, its old source is freed here; the assignment to sources_ below
        // would otherwise lose track of it.
        release(id);
        clock_.Start(id, clip, settings);
        ALuint buffer = clip ? bufferFor(clip) : 0;
        if (buffer == 0) {
            return;  // timed, but silent
        }
        // Clears any older error, so the check after alGenSources sees only its own.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (ALenum error = alGetError(); error != AL_NO_ERROR) {
            // Devices have a fixed number of sources; past it a voice keeps time silently.
            Log::Warning(Str("audio: no AL source for \"", clip->Name(), "\" (AL error ", error,
                             "); it plays silently"));
            return;
        }
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        // The position stays at its default, the origin, so relative to the listener the sound is
        // neither panned nor faded by distance.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        // Set before playing, so a muted or quiet voice does not start at full gain.
        apply(source, settings);
        alSourcePlay(source);
        sources_[id] = source;
    }

    void Change(VoiceId id, const VoiceSettings& settings) override {
        clock_.Change(id, settings);
        if (auto it = sources_.find(id); it != sources_.end()) {
            apply(it->second, settings);
        }
    }

    void Stop(VoiceId id) override {
        clock_.Stop(id);
        release(id);
    }

    void StopAll() override {
        clock_.StopAll();
        // release() erases the entry it frees, which would break a plain loop over the map; taking
        // the first one until none is left does not.
        while (!sources_.empty()) {
            release(sources_.begin()->first);
        }
    }

    bool IsPlaying(VoiceId id) const override { return clock_.IsPlaying(id); }
    double PlaybackTime(VoiceId id) const override { return clock_.PlaybackTime(id); }
    size_t PlayingCount() const override { return clock_.Count(); }

    void SetPaused(bool paused) override {
        for (const auto& [id, source] : sources_) {
            if (paused) {
                alSourcePause(source);
            } else {
                alSourcePlay(source);
            }
        }
    }

    void Advance(double realSeconds) override {
        // Sources go before the buffer sweep below, as a buffer can only be deleted once no source
        // uses it.
        for (VoiceId ended : clock_.Advance(realSeconds)) {
            release(ended);
        }
        // Buffers of clips that nobody holds any more; no source plays them (voices hold theirs).
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    // The map's key is a bare address, which a later clip may reuse. The weak pointer tells
    // whether the clip uploaded from there still lives, without keeping it alive.
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };

    // Used both for a new source and for a playing one. A pitch of 0 or below reaches AL as 0.01,
    // while the clock gets the settings unchanged.
    static void apply(ALuint source, const VoiceSettings& settings) {
        alSourcef(source, AL_GAIN, settings.volume);
        alSourcef(source, AL_PITCH, std::max(kLowestPitch, settings.pitch));
        alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    }

    // Ids without a source are passed over, so callers need not know whether a voice was silent.
    void release(VoiceId id) {
        auto it = sources_.find(id);
        if (it == sources_.end()) {
            return;
        }
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        sources_.erase(it);
    }

    // The clip's AL buffer, uploaded on first use; 0 when the device refuses it.
    ALuint bufferFor(const AudioClipPtr& clip) {
        if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
            if (!it->second.clip.expired()) {
                return it->second.id;
            }
            // Another clip now lives where an old one was.
            alDeleteBuffers(1, &it->second.id);
            buffers_.erase(it);
        }
        // One check after the upload covers both the new buffer and its data, so older errors are
        // cleared first.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const std::vector<int16_t> samples = clip->SamplesInt16();
        // AL copies the data, so the local vector may go afterwards. The size is in bytes: a
        // second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
        alBufferData(buffer, clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                     clip->SampleRate());
        if (ALenum error = alGetError(); error != AL_NO_ERROR) {
            Log::Error(Str("audio: clip \"", clip->Name(),
                           "\" could not be given to the device (AL error ", error,
                           "); it plays silently"));
            // The failure is not remembered: the next Start of this clip tries the upload again.
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[clip.get()] = {clip, buffer};
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    VoiceClock clock_;
    std::map<const AudioClip*, Buffer> buffers_;
    std::map<VoiceId, ALuint> sources_;
};
}  // namespace

std::unique_ptr<Mixer> OpenAudioDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        // A machine without sound is normal (a server, a virtual display): not an error.
        Log::Warning("audio: no audio device could be opened; the game runs without sound");
        return std::make_unique<NullMixer>();
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The context is made current only if it was created; both failures take the same way out.
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        // The error is read from the device, so this comes before the device is closed.
        Log::Warning(Str("audio: the audio device would not start (ALC error ", alcGetError(device),
                         "); the game runs without sound"));
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return std::make_unique<NullMixer>();
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info(Str("audio: playing on ", name != nullptr ? name : "the default device"));
    // From here the mixer's destructor closes the device and the context.
    return std::make_unique<OpenAlMixer>(device, context);
}

}  // namespace engine
