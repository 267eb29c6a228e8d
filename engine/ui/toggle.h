// Toggle: an on/off switch, flipped by a click or set by code. Its listeners hear every real
// change of the state (a click or SetIsOn that leaves it as it was reports nothing). In a toggle
// group at most one toggle is on: switching one on first switches the others off (they report
// first), and the last one on cannot be switched off unless the group allows it. Owned by its
// object; the group is referenced, not owned. Reports come at once: inside the pointer dispatch
// for a click, inside the caller for code.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(Toggle)
    bool interactable = true;
    // Shown (enabled) while the toggle is on, hidden while it is off: the check mark.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { set(on, true); }
    void SetIsOnWithoutNotify(bool on) { set(on, false); }
    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    PointerEvents HandledPointerEvents() const override { return PointerEvents::Click; }
    void PointerClick(const PointerEvent& event) override;
    void Enabled() override;
    void Disabled() override;

private:
    friend void Ui::Install();
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showState();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
