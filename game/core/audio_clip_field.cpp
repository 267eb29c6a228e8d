/*
 * Reads an audio clip field as a path and loads the clip, with null and an empty path both meaning
 * no clip.
 */
#include "game/core/audio_clip_field.h"

#include <string>

#include "engine/audio/audio_clips.h"

namespace engine {

void FieldCodec<AudioClipPtr>::Read(json::View v, AudioClipPtr& out, const ReadContext& ctx) {
    if (v.IsNull()) {
        out = nullptr;
        return;
    }
    std::string path;
    FieldCodec<std::string>::Read(v, path, ctx);
    if (path.empty()) {
        out = nullptr;
        return;
    }
    try {
        // A failed load is reported through the read context, together with the path.
        out = AudioClips::LoadOrThrow(path);
    } catch (const EngineError& e) {
        ctx.Fail("audio clip \"" + path + "\": " + e.what());
    }
}

}  // namespace engine
