// Audio clip fields in templates: a resource path ("Audios/click"), loaded when the template is
// read and shared by its copies; "" or null is no clip. A clip that does not load is an error of
// the template that names it.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/fields.h"

namespace engine {

template <>
struct FieldCodec<AudioClipPtr> {
    static void Read(json::View v, AudioClipPtr& out, const ReadContext& ctx);
    static void Copy(const AudioClipPtr& src, AudioClipPtr& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine
