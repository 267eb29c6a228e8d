// Image: a sprite (or a plain rectangle) tinted with a colour, drawn over its object's rectangle;
// optionally only a part of it, filled from one edge or around its centre (progress bars, timers).
// Owned by its object; the sprite is loaded by resource path on first use and shared.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/fraction.h"
#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
    // Resource path under assets/Resources/ ("Sprites/UI/Button"); "" draws a plain rectangle.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    // The part shown with a fill method, 0 (nothing) to 1 (all).
    Fraction fillAmount = 1;
    // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Draw the sprite as large as fits in the rectangle without stretching it, centred.
    bool preserveAspect = false;

    // The sprite at `sprite`, or null (none given, or missing: logged once).
    std::shared_ptr<const Sprite> GetSprite() const;
    // Sizes the rectangle to the sprite's native size (nothing without a sprite).
    void SetNativeSize();

    std::optional<Vec2> PreferredSize(float width) const override;
    void Describe(const Ui::PlacedGraphic& placed, UiDrawItem& item) const override;

private:
    mutable std::string loadedPath_;
    mutable std::shared_ptr<const Sprite> loaded_;
};

}  // namespace engine
