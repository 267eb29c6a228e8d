/*
 * Hands the readout registry one function for each UI component type. RegisterReadouts reads no
 * component itself; each function, when called, turns the current values of the component it is
 * given into named fields on the ReadoutFields it receives.
 */
#include "engine/ui/ui_readouts.h"

#include "engine/scene/field_readout.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::Ui {

void RegisterReadouts() {
    using V = ReadoutValue;
    FieldReadout::Register<RectTransform>([](const RectTransform& rect, ReadoutFields& out) {
        // Asked for once, so that both corners in the list come from the same result: a 100 by 50
        // rectangle at (10, 20) reads as (10, 20), (110, 70).
        const UiRect screen = rect.ScreenRect();
        out.Add("anchoredPosition", V::Of(rect.anchoredPosition))
            .Add("sizeDelta", V::Of(rect.sizeDelta))
            .Add("screenRect", V::List({V::Of(screen.min), V::Of(screen.max)}));
    });
    // Colour is added only here; the Text and Image functions below leave it out.
    FieldReadout::Register<Graphic>(
        [](const Graphic& graphic, ReadoutFields& out) { out.Add("color", V::Of(graphic.color)); });
    FieldReadout::Register<Text>([](const Text& text, ReadoutFields& out) {
        out.Add("text", V::Text(text.text)).Add("fontSize", V::Number(text.fontSize));
    });
    FieldReadout::Register<Image>([](const Image& image, ReadoutFields& out) {
        out.Add("sprite", V::Text(image.sprite)).Add("fillAmount", V::Number(image.fillAmount));
    });
    FieldReadout::Register<Button>([](const Button& button, ReadoutFields& out) {
        out.Add("interactable", V::Bool(button.interactable));
    });
    FieldReadout::Register<Toggle>([](const Toggle& toggle, ReadoutFields& out) {
        out.Add("interactable", V::Bool(toggle.interactable)).Add("isOn", V::Bool(toggle.IsOn()));
    });
    FieldReadout::Register<Slider>([](const Slider& slider, ReadoutFields& out) {
        out.Add("value", V::Number(slider.Value()));
    });
}

}  // namespace engine::Ui
