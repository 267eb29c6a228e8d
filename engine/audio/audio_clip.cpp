/*
 * Checks a clip's format once, in the constructor, so the methods that divide by the sample rate
 * or channel count need no checks of their own. SamplesInt16 makes a new 16-bit copy on each call.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/error.h"
#include "engine/core/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    if (sampleRate_ < 1) {
        throw EngineError(
            Str("audio clip \"", name_, "\": sample rate ", sampleRate_, " is not positive"));
    }
    if (channels_ < 1 || channels_ > 2) {
        throw EngineError(Str("audio clip \"", name_, "\": ", channels_,
                              " channels (only mono and stereo are played)"));
    }
    // The check above leaves 1 or 2 as the divisor. Five samples in stereo would end in half a
    // frame.
    if (samples_.size() % static_cast<size_t>(channels_) != 0) {
        throw EngineError(Str("audio clip \"", name_, "\": ", samples_.size(),
                              " samples do not make whole frames of ", channels_, " channels"));
    }
}

std::vector<int16_t> AudioClip::SamplesInt16() const {
    std::vector<int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), [](float s) {
        // Clamped before scaling, as a sample beyond full scale would not fit 16 bits: 1.5 gives
        // 32767, -1 gives -32767.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

}  // namespace engine
