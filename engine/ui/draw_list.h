// The draw list: everything the UI shows this frame, back to front, for the renderer to read and
// draw as it is. Built on request from a fresh layout pass. Each item is a rectangle in its
// object's own units (`local`) with the map to screen pixels (`toScreen`, origin bottom-left),
// which also turns it when the object is turned; `rect` is its upright bounds on the screen.
// Items point at sprites, fonts and textures through shared handles; `object` is valid until the
// end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_target.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Font;
class Object;
class Sprite;

enum class UiDrawKind { Image, Text, Texture };

// The part of an image that shows.
struct UiFill {
    FillMethod method = FillMethod::None;
    float amount = 1;
    UiRect visible;            // Horizontal, Vertical: the shown part of `local`
    float startDegrees = 0;    // Radial: where the wedge starts, counter-clockwise from +x
    float sweepDegrees = 360;  // Radial: how far it reaches, negative when clockwise
};

// One character: its pen position on the baseline, in screen pixels. Its glyph's quad runs along
// the item's axes (toScreen), upright unless the object is turned.
struct UiGlyph {
    uint32_t codepoint = 0;
    Vec2 pen;
};

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    const Object* object = nullptr;
    UiRect local;
    UiPlacement toScreen;
    UiRect rect;
    Color color;
    UiMaterial material;
    int sortingOrder = 0;
    // Image: the sprite (null: a plain rectangle; draw it into `local` with Sprite::MapPoint) and
    // its fill.
    std::shared_ptr<const Sprite> sprite;
    UiFill fill;
    // Text: rasterise each glyph with font->Rasterize(codepoint, pixelSize).
    std::shared_ptr<const Font> font;
    float pixelSize = 0;
    std::vector<UiGlyph> glyphs;
    // Texture.
    RenderTargetPtr texture;
    UiRect uvRect{{0, 0}, {1, 1}};
};

namespace Ui {
std::vector<UiDrawItem> CollectDrawList();
// What a tree outside the world would draw (see LayoutOutsideWorld); its items' `object` point
// into that tree.
std::vector<UiDrawItem> CollectDrawListOutsideWorld(Canvas& rootCanvas);
}  // namespace Ui

}  // namespace engine
