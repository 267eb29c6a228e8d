// Reads RIFF WAVE files: PCM with 8 or 16 bits per sample, mono or stereo, any sample rate.
// Chunks other than "fmt " and "data" are skipped. Errors throw ContentError naming the file and
// the chunk or byte where the problem is.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

AudioClip ReadWav(std::string_view bytes, const std::string& file, std::string clipName);

}  // namespace engine
