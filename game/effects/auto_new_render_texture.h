// AutoNewRenderTexture: on its first frame tick, gives Cam a render target of its own, described
// like the one it had, and shows it on RImg, so that every copy of a scene or template draws into
// its own texture instead of sharing one.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/ui/texture_image.h"

namespace inkhold {

class AutoNewRenderTexture : public engine::Behaviour {
    ENGINE_COMPONENT(AutoNewRenderTexture)
    engine::Ref<engine::Camera> Cam;
    engine::Ref<engine::TextureImage> RImg;

    void FirstFrame() override;
};

}  // namespace inkhold
