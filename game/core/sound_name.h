// SoundName: a sound or music track named as MusicManager plays it ("hit" is the clip
// "Audios/hit"), as a template field. The clip is loaded when the template is read, so a name
// without a clip is an error of the template that --validate reports, not a silence met in play.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/fields.h"

namespace inkhold {

struct SoundName {
    std::string name;
};

// The resource path of the clip that a sound name stands for.
std::string SoundClipPath(std::string_view name);

}  // namespace inkhold

namespace engine {

template <>
struct FieldCodec<inkhold::SoundName> {
    static void Read(json::View v, inkhold::SoundName& out, const ReadContext& ctx);
    static void Copy(const inkhold::SoundName& src, inkhold::SoundName& dst, const CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
