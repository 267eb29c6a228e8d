/*
 * Turns sound names into clip paths, and proves each name by loading its clip while the template
 * field is read.
 */
#include "game/core/sound_name.h"

#include "engine/audio/audio_clips.h"
#include "engine/core/error.h"

namespace inkhold {

std::string SoundClipPath(std::string_view name) {
    return "Audios/" + std::string(name);
}

}  // namespace inkhold

namespace engine {

void FieldCodec<inkhold::SoundName>::Read(json::View v, inkhold::SoundName& out,
                                          const ReadContext& ctx) {
    FieldCodec<std::string>::Read(v, out.name, ctx);
    if (out.name.empty()) {
        ctx.Fail("a sound name is needed");
    }
    try {
        // Only whether the load throws matters here; the error's text is passed on with the sound
        // name in front.
        AudioClips::LoadOrThrow(inkhold::SoundClipPath(out.name));
    } catch (const EngineError& e) {
        ctx.Fail("sound \"" + out.name + "\": " + e.what());
    }
}

}  // namespace engine
