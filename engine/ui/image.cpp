/*
 * Fills in the draw item for a picture or plain rectangle and works out which part of it shows.
 * The sprite is fetched through GetSprite, which reloads only when the path has changed. Describe
 * first settles the final rectangle, because the fill is then measured against it.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {
// The smaller ratio wins: a 50x50 picture in a 200x100 rectangle scales by 2 to 100x100, leaving
// 50 on each side. Empty sizes return the rectangle as it is, which avoids dividing by zero.
UiRect fitKeepingAspect(const UiRect& rect, Vec2 native) {
    if (native.x <= 0 || native.y <= 0 || rect.Width() <= 0 || rect.Height() <= 0) {
        return rect;
    }
    float scale = std::min(rect.Width() / native.x, rect.Height() / native.y);
    Vec2 size = native * scale;
    Vec2 min = rect.Center() - size * 0.5f;
    return {min, min + size};
}

// Counter-clockwise from +x, for origins bottom, right, top, left.
constexpr float kRadialStart[] = {270, 0, 90, 180};
}  // namespace

std::shared_ptr<const Sprite> Image::GetSprite() const {
    if (sprite != loadedPath_) {
        // Recorded before loading, so a path that yields null is not tried again until it changes.
        loadedPath_ = sprite;
        loaded_ = sprite.empty() ? nullptr : Sprites::Load(sprite);
    }
    return loaded_;
}

void Image::SetNativeSize() {
    std::shared_ptr<const Sprite> picture = GetSprite();
    auto* rect = Owner().GetComponent<RectTransform>();
    if (picture != nullptr && rect != nullptr) {
        rect->SetSize(picture->nativeSize);
    }
}

std::optional<Vec2> Image::PreferredSize(float) const {
    if (std::shared_ptr<const Sprite> picture = GetSprite()) {
        return picture->nativeSize;
    }
    return std::nullopt;
}

void Image::Describe(const Ui::PlacedGraphic&, UiDrawItem& item) const {
    item.kind = UiDrawKind::Image;
    item.sprite = GetSprite();
    if (preserveAspect && item.sprite != nullptr) {
        item.local = fitKeepingAspect(item.local, item.sprite->nativeSize);
        // The screen rectangle derives from the local one, so it must follow the change.
        item.rect = item.toScreen.Apply(item.local);
    }
    UiFill& fill = item.fill;
    fill.method = fillMethod;
    // Starts as the whole rectangle; the straight fills below then pull in one edge.
    fill.visible = item.local;
    fill.amount = fillMethod == FillMethod::None ? 1.0f : static_cast<float>(fillAmount);
    const UiRect& r = item.local;
    switch (fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            if (fillOrigin == 1) {
                // The right edge stays put: at 0.25, a rectangle from 0 to 200 shows 150 to 200.
                // Origins other than 1 fill from the left.
                fill.visible.min.x = r.max.x - r.Width() * fill.amount;
            } else {
                fill.visible.max.x = r.min.x + r.Width() * fill.amount;
            }
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1) {
                fill.visible.min.y = r.max.y - r.Height() * fill.amount;
            } else {
                fill.visible.max.y = r.min.y + r.Height() * fill.amount;
            }
            break;
        case FillMethod::Radial:
            // The double modulo wraps negative origins too: -1 becomes 3, which starts at 180
            // degrees.
            fill.startDegrees = kRadialStart[((fillOrigin % 4) + 4) % 4];
            // Angles grow counter-clockwise, so a clockwise quarter is -90.
            fill.sweepDegrees = 360 * fill.amount * (fillClockwise ? -1.0f : 1.0f);
            break;
    }
}

}  // namespace engine
