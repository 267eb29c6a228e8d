/*
 * Connects the UI to the rest of the engine at two moments. Install describes each component type
 * to ComponentRegistry as a list of names paired with member pointers, then registers the live
 * readouts. Reset clears the state that the UI keeps outside its components. The registered names
 * are used by templates and are also printed by the scene tree overlay, so a changed string
 * changes both. The codecs in ui_fields.h must be visible here, since fields of the UI's own value
 * types are read through them.
 */
#include "engine/ui/ui.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/screen_bleed.h"
#include "engine/ui/screen_preparation.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_readouts.h"
#include "engine/ui/world_anchor.h"

namespace engine::Ui {

// One function, since the controls let it (and only it) reach their private state fields.
void Install() {
    // Each string is the key a template uses and the pointer beside it is where the value is
    // stored. Renaming a member needs no change to its string; changing the string breaks
    // templates that use the old one.
    auto& registry = ComponentRegistry::Get();
    registry.Register<RectTransform>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
    registry.Register<Canvas>()
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("screenFit", &Canvas::screenFit);
    registry.Register<ScreenBleed>()
        .Field("left", &ScreenBleed::left)
        .Field("right", &ScreenBleed::right)
        .Field("top", &ScreenBleed::top)
        .Field("bottom", &ScreenBleed::bottom);

    // Bases are registered ahead of the types that inherit from them, here and in the layout
    // groups below. Image, Text and TextureImage name Graphic as their base instead of repeating
    // its color, material and raycastTarget.
    registry.Register<Graphic>()
        .Field("color", &Graphic::color)
        .Field("material", &Graphic::material)
        .Field("raycastTarget", &Graphic::raycastTarget);
    registry.Register<Image>()
        .Inherit<Graphic>()
        .ResourcePathField("sprite", &Image::sprite)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
    registry.Register<Text>()
        .Inherit<Graphic>()
        .Field("text", &Text::text)
        .ResourcePathField("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("shrinkToFit", &Text::shrinkToFit);
    registry.Register<TextureImage>().Inherit<Graphic>().Field("uvRect", &TextureImage::uvRect);

    registry.Register<Button>().Field("interactable", &Button::interactable);
    // isOn_ and group_, like the slider's value_, are bound as data members, so a value from a
    // template is stored without going through a member function of the control.
    registry.Register<Toggle>()
        .Field("interactable", &Toggle::interactable)
        .Field("graphic", &Toggle::graphic)
        .Field("isOn", &Toggle::isOn_)
        .Field("group", &Toggle::group_);
    registry.Register<ToggleGroup>().Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    registry.Register<Slider>()
        .Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("value", &Slider::value_);

    // Inheritance runs two steps here: the horizontal and vertical groups add no field of their
    // own, taking spacing from LinearLayoutGroup and padding from LayoutGroup. GridLayoutGroup
    // inherits from LayoutGroup directly and registers a `spacing` of its own.
    registry.Register<LayoutGroup>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    registry.Register<LinearLayoutGroup>()
        .Inherit<LayoutGroup>()
        .Field("spacing", &LinearLayoutGroup::spacing)
        .Field("stretchChildren", &LinearLayoutGroup::stretchChildren);
    registry.Register<HorizontalLayoutGroup>().Inherit<LinearLayoutGroup>();
    registry.Register<VerticalLayoutGroup>().Inherit<LinearLayoutGroup>();
    registry.Register<GridLayoutGroup>()
        .Inherit<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // These two keys start with a capital because the members do.
    registry.Register<WorldAnchor>()
        .Field("Target", &WorldAnchor::Target)
        .Field("CanvasOffset", &WorldAnchor::CanvasOffset);
    registry.Register<ContentSizeFitter>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    // Adds the live fields to the template fields above. Where both have the same name, the
    // overlay prints the live one and skips the other.
    RegisterReadouts();
}

// Besides what the header lists, this puts the safe insets back to their default value and drops
// the screens waiting to be prepared. It makes no call on ComponentRegistry, so it is not the
// reverse of Install. A font still held through a shared_ptr outlives the emptied cache.
void Reset() {
    ResetEvents();
    ForgetKnownParts();
    Canvas::ResetRegistry();
    SetSafeInsets({});
    Sprites::Reset();
    Font::ResetCache();
    ForgetScreensToPrepare();
}

}  // namespace engine::Ui
