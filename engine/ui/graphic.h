// Graphic: the base of everything the UI draws (images, texts, texture images). A graphic draws
// its object's rectangle with its colour and material, and takes the pointer when it is a raycast
// target. One graphic per object. Owned by its object; drawn in the frame's layout order.
#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

struct UiDrawItem;
namespace Ui {
struct PlacedGraphic;
}

// The material a graphic is drawn with: a shader by name ("" is the UI's own) and a colour that
// multiplies the graphic's. The renderer turns the name into a shader.
struct UiMaterial {
    std::string shader;
    Color color = Color::White();
    bool operator==(const UiMaterial&) const = default;
};

class Graphic : public Behaviour {
    ENGINE_COMPONENT(Graphic)
    Color color = Color::White();
    UiMaterial material;
    // Takes the pointer: presses, clicks and hovering stop at the topmost raycast target.
    bool raycastTarget = true;

    // What the graphic would like its size to be for a layout that asks (a picture's own size, a
    // text's measured size at the given width); nullopt when it has no preference.
    virtual std::optional<Vec2> PreferredSize(float width) const {
        (void)width;
        return std::nullopt;
    }
    // Adds what this graphic draws to `item`, whose kind, object, rectangle, colour, material and
    // order are already set.
    virtual void Describe(const Ui::PlacedGraphic& placed, UiDrawItem& item) const = 0;
};

}  // namespace engine
