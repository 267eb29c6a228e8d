// Slider: a value between a minimum and a maximum, set by pressing and dragging along it or by
// code, shown by a fill rectangle and a handle. Listeners hear every real change. The drag runs
// along the handle's parent rectangle (else the fill's parent, else the slider's own). Owned by
// its object; the fill and handle are referenced. Reports come at once, like a toggle's.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(Slider)
    bool interactable = true;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Stretched from the start to the value (or, when it carries an image with a fill method,
    // filled to it).
    Ref<RectTransform> fillRect;
    // Placed at the value.
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    // Within min..max (rounded when wholeNumbers), however the limits changed since it was set.
    float Value() const;
    void SetValue(float value) { set(value, true); }
    void SetValueWithoutNotify(float value) { set(value, false); }
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(LerpFloat(minValue, maxValue, t)); }
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    PointerEvents HandledPointerEvents() const override {
        return PointerEvents::Down | PointerEvents::DragBegin | PointerEvents::DragMove;
    }
    void PointerDown(const PointerEvent& event) override;
    void DragMove(const PointerEvent& event) override;
    void Enabled() override;

private:
    friend void Ui::Install();
    float limited(float value) const;
    void set(float value, bool notify);
    void showValue();
    void followPointer(Vec2 screenPosition);
    bool vertical() const;
    bool reversed() const;

    float value_ = 0;
    float grabOffset_ = 0;  // pointer to handle centre along the slider, in screen pixels
};

}  // namespace engine
