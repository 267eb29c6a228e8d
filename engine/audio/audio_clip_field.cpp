/*
 * Reads a template's clip field through LoadOrThrow, so a failed load arrives as an exception and
 * not as null.
 */
#include "engine/audio/audio_clip_field.h"

#include <string>

#include "engine/audio/audio_clips.h"

namespace engine {

void FieldCodec<AudioClipPtr>::Read(json::View v, AudioClipPtr& out, const ReadContext& ctx) {
    ReadAssetReference(v, out, ctx, "audio clip",
                       [](const std::string& path) { return AudioClips::LoadOrThrow(path); });
}

}  // namespace engine
