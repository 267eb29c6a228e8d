/*
 * Hands the component's texture and its chosen part to the draw item, ignoring placement.
 */
#include "engine/ui/texture_image.h"

#include "engine/ui/draw_list.h"

namespace engine {

void TextureImage::Describe(const Ui::PlacedGraphic&, UiDrawItem& item) const {
    item.kind = UiDrawKind::Texture;
    item.texture = texture;
    item.uvRect = uvRect;
}

}  // namespace engine
