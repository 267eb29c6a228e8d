/*
 * Holds a number within limits and keeps a fill and a handle in step with it. Pointer events
 * become a position along the track, then a normalized value, which goes through the same set() as
 * a value given by code: it limits, stores, redraws and then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The limits may come in either order, since Clamp is given them sorted.
float Slider::limited(float value) const {
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    float v = Clamp(value, low, high);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::Value() const {
    return limited(value_);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Swapped limits still work: min 10, max 0 and value 4 give
    // (4 - 10) / (0 - 10) = 0.6.
    if (maxValue == minValue) {
        return 0;
    }
    return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::set(float value, bool notify) {
    // Read through Value(), so a stored number that newer limits already cut down does not count
    // as a change. Listeners run last and find the parts already moved.
    float before = Value();
    value_ = limited(value);
    showValue();
    if (notify && value_ != before) {
        onValueChanged.Invoke(value_);
    }
}

bool Slider::vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::showValue() {
    float t = NormalizedValue();
    bool v = vertical();
    // Across the slider both cover it whole; along it the fill runs from the start to the value
    // and the handle sits at the value.
    auto along = [v](Vec2 across, float at) { return v ? Vec2{across.x, at} : Vec2{at, across.y}; };
    if (RectTransform* fill = fillRect.get()) {
        Image* image = fill->Owner().GetComponent<Image>();
        if (image != nullptr && image->fillMethod != FillMethod::None) {
            image->fillAmount = t;
        } else {
            // With t at 0.25, a reversed fill spans 0.75 to 1 and a forward one 0 to 0.25.
            fill->anchorMin = along({0, 0}, reversed() ? 1 - t : 0);
            fill->anchorMax = along({1, 1}, reversed() ? 1 : t);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed() ? 1 - t : t;
        handle->anchorMin = along({0, 0}, at);
        handle->anchorMax = along({1, 1}, at);
    }
}

void Slider::followPointer(Vec2 screenPosition) {
    const RectTransform* track = nullptr;
    for (const Ref<RectTransform>& part : {handleRect, fillRect}) {
        if (part.alive() && part->Owner().Parent() != nullptr) {
            track = part->Owner().Parent()->GetComponent<RectTransform>();
            if (track != nullptr) {
                break;
            }
        }
    }
    UiRect area = track ? track->ScreenRect() : Ui::NodeOf(Owner()).ScreenRect();
    // Removing the grab offset gives where the handle's centre belongs, not where the pointer is.
    float position = (vertical() ? screenPosition.y : screenPosition.x) - grabOffset_;
    float start = vertical() ? area.min.y : area.min.x;
    float length = vertical() ? area.Height() : area.Width();
    if (length <= 0) {
        return;
    }
    float t = Clamp01((position - start) / length);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::PointerDown(const PointerEvent& event) {
    if (!IsInteractable()) {
        return;
    }
    // Cleared on each accepted press, so that a press beside the handle is not shifted by an
    // earlier grab.
    grabOffset_ = 0;
    if (RectTransform* handle = handleRect.get()) {
        UiRect handleArea = handle->ScreenRect();
        if (handleArea.Contains(event.position)) {
            // Grabbing the handle keeps it under the finger instead of jumping to it.
            Vec2 offset = event.position - handleArea.Center();
            grabOffset_ = vertical() ? offset.y : offset.x;
            return;
        }
    }
    followPointer(event.position);
}

void Slider::DragMove(const PointerEvent& event) {
    if (IsInteractable()) {
        followPointer(event.position);
    }
}

// Changing the public limits, direction or parts does not redraw by itself; enabling does.
void Slider::Enabled() {
    showValue();
}

}  // namespace engine
