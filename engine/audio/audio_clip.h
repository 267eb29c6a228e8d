// AudioClip: a sound held in memory as samples, interleaved by channel, in -1..1. Made from a WAV
// file or a synth recipe by AudioClips::Load (audio_clips.h), or in code. Immutable once made and
// shared (AudioClipPtr) by the cache, the sources and the mixer's voices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Throws EngineError for a sample rate below 1, a channel count other than 1 or 2, or a
    // sample count that is not a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    // The resource path for loaded clips.
    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    const std::vector<float>& Samples() const { return samples_; }
    // Samples per channel.
    size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds, at a pitch of 1.
    double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
    // The samples as signed 16-bit integers, as audio devices take them.
    std::vector<int16_t> SamplesInt16() const;

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
