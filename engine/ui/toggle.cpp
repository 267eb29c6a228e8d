/*
 * Holds one on/off state and sends clicks and setters through `set`, which applies the group's
 * rules, updates the mark and reports. Membership follows the enabled state: enabling joins the
 * group and disabling leaves it, while `group_` stays set for the next time.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine {

ToggleGroup* Toggle::Group() const {
    return group_.get();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) {
        old->leave(*this);
    }
    group_ = group;
    if (group != nullptr && IsActiveAndEnabled()) {
        group->join(*this);
    }
}

void Toggle::PointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::Enabled() {
    if (ToggleGroup* group = group_.get()) {
        group->join(*this);
    }
    showState();
}

void Toggle::Disabled() {
    if (ToggleGroup* group = group_.get()) {
        group->leave(*this);
    }
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* group = group_.get();
    bool ruled = group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (ruled && !on && !group->allowSwitchOff && !group->anyOnBesides(*this)) {
        return;  // the last one on stays on
    }
    // The state changes before the others go off: their own `set(false)` then finds this toggle on
    // through `anyOnBesides` and is not refused.
    isOn_ = on;
    if (ruled && on) {
        group->switchOthersOff(*this, notify);
    }
    showState();
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::showState() {
    if (Graphic* mark = graphic.get()) {
        mark->SetEnabled(isOn_);
    }
}

}  // namespace engine
