/*
 * Turns the bytes of a WAV file into float samples in two stages: a walk over the chunks that
 * notes the format and a view of the sample data, then a conversion of that view. The bit depth,
 * channels and rate are checked after the walk, so the two chunks may come in either order; if one
 * is repeated, the last counts. Problems in the content leave through failAt.
 */
#include "engine/audio/wav_reader.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/log.h"

namespace engine {
namespace {
constexpr uint16_t kFormatPcm = 1;

// Puts the lowest byte first whatever the host's byte order: 44 AC 00 00 gives 0xAC44, which is
// 44100. The caller makes sure that `width` bytes, at most 4, exist from `at`.
uint32_t readLe(std::string_view bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

[[noreturn]] void failAt(const std::string& file, const std::string& where,
                         const std::string& what) {
    throw ContentError(file, where, what);
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};
}  // namespace

AudioClip ReadWav(std::string_view bytes, const std::string& file, std::string clipName) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        failAt(file, "byte 0", "not a RIFF WAVE file");
    }
    std::optional<Format> format;
    std::optional<std::string_view> data;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        uint32_t size = readLe(bytes, at + 4, 4);
        size_t body = at + 8;
        // Subtracting cannot wrap, since the loop condition keeps `body` within the file; adding a
        // huge `size` to `body` could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            if (id != "data") {
                failAt(file, Str("\"", id, "\" chunk at byte ", at),
                       Str("claims ", size, " bytes but the file ends first"));
            }
            // Some writers leave the data size unset when streaming; take what is there.
            size = static_cast<uint32_t>(bytes.size() - body);
        }
        if (id == "fmt ") {
            if (size < 16) {
                failAt(file, "\"fmt \" chunk", Str("is ", size, " bytes; at least 16 expected"));
            }
            uint16_t tag = static_cast<uint16_t>(readLe(bytes, body, 2));
            if (tag != kFormatPcm) {
                failAt(file, "\"fmt \" chunk", Str("format ", tag, " is not plain PCM (1)"));
            }
            format = Format{static_cast<int>(readLe(bytes, body + 2, 2)),
                            static_cast<int>(readLe(bytes, body + 4, 4)),
                            static_cast<int>(readLe(bytes, body + 14, 2))};
        } else if (id == "data") {
            data = bytes.substr(body, size);
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format) {
        failAt(file, "", "no \"fmt \" chunk");
    }
    if (!data) {
        failAt(file, "", "no \"data\" chunk");
    }
    if (format->bitsPerSample != 8 && format->bitsPerSample != 16) {
        failAt(file, "\"fmt \" chunk",
               Str(format->bitsPerSample, " bits per sample (8 or 16 are read)"));
    }
    if (format->channels < 1 || format->channels > 2) {
        failAt(file, "\"fmt \" chunk",
               Str(format->channels, " channels (mono or stereo are read)"));
    }
    // A rate too large for int has turned negative in the cast above, so this catches it as well
    // as zero.
    if (format->sampleRate < 1) {
        failAt(file, "\"fmt \" chunk", Str("sample rate ", format->sampleRate));
    }
    const size_t bytesPerFrame =
        static_cast<size_t>(format->bitsPerSample / 8) * static_cast<size_t>(format->channels);
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames of 4
    // bytes, and 2 bytes are left out.
    const size_t frames = data->size() / bytesPerFrame;
    std::vector<float> samples(frames * static_cast<size_t>(format->channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        if (format->bitsPerSample == 16) {
            // The cast to int16_t brings back the sign: 0x8000 becomes -32768 and so -1, while
            // 0x7FFF ends just below 1.
            auto raw = static_cast<int16_t>(readLe(*data, i * 2, 2));
            samples[i] = static_cast<float>(raw) / 32768.0f;
        } else {
            // 8-bit WAV samples are unsigned, centred on 128.
            auto raw = static_cast<unsigned char>((*data)[i]);
            samples[i] = (static_cast<float>(raw) - 128.0f) / 128.0f;
        }
    }
    return AudioClip(std::move(clipName), format->sampleRate, format->channels, std::move(samples));
}

}  // namespace engine
