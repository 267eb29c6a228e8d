#include "game/effects/auto_new_render_texture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/render_target.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {
namespace {

// Templates cannot give a camera a target, so a camera without one gets a target the size of the
// image that shows it, in screen pixels.
engine::RenderTargetDesc sizedToImage(const engine::TextureImage& image) {
    engine::Vec2 size = engine::Ui::NodeOf(image.Owner()).ScreenRect().Size();
    engine::RenderTargetDesc desc;
    desc.width = std::max(1, static_cast<int>(std::lround(size.x)));
    desc.height = std::max(1, static_cast<int>(std::lround(size.y)));
    return desc;
}

}  // namespace

void AutoNewRenderTexture::FirstFrame() {
    if (!Cam || !RImg) {
        engine::Log::Error(
            engine::Str("AutoNewRenderTexture on \"", Owner().Name(), "\": needs Cam and RImg"));
        return;
    }
    const engine::RenderTargetPtr& current = Cam->targetTexture;
    engine::RenderTargetDesc desc = current ? current->Desc() : sizedToImage(*RImg);
    auto target = std::make_shared<engine::RenderTarget>(desc, current ? current->Name() : "");
    Cam->targetTexture = target;
    RImg->texture = target;
}

}  // namespace inkhold
