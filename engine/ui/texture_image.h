// TextureImage: shows a texture, such as a render target that a camera draws into, over its
// object's rectangle. The texture is shared with whoever made it; set it from code.
#pragma once

#include "engine/render/render_target.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class TextureImage : public Graphic {
    ENGINE_COMPONENT(TextureImage)
    RenderTargetPtr texture;
    // The part of the texture shown, in texture coordinates (0..1, origin bottom-left).
    UiRect uvRect{{0, 0}, {1, 1}};

    void Describe(const Ui::PlacedGraphic& placed, UiDrawItem& item) const override;
};

}  // namespace engine
