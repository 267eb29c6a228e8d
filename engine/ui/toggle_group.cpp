/*
 * Keeps references to joined toggles and makes them exclusive by calling back into `Toggle::set`.
 * Loops run over the separate list built by `Toggles`, which skips dead references, so a listener
 * that makes a toggle join or leave does not disturb the iteration.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : Toggles()) {
        if (t->IsOn()) {
            on.push_back(t);
        }
    }
    return on;
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& ref : toggles_) {
        if (Toggle* t = ref.get()) {
            out.push_back(t);
        }
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allowed = allowSwitchOff;
    // Without this, `set` would refuse to turn off the last toggle on while the group is active.
    // The previous setting is put back after the loop.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) {
        t->set(false, notify);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::join(Toggle& toggle) {
    Ref<Toggle> ref(&toggle);
    // `SetGroup` and `Enabled` can both join the same toggle; a repeat keeps its first position.
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) {
        toggles_.push_back(ref);
    }
}

void ToggleGroup::leave(Toggle& toggle) {
    Ref<Toggle> ref(&toggle);
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return r == ref || !r; });
}

void ToggleGroup::switchOthersOff(Toggle& chosen, bool notify) {
    for (Toggle* t : Toggles()) {
        if (t != &chosen) {
            t->set(false, notify);
        }
    }
}

bool ToggleGroup::anyOnBesides(const Toggle& toggle) const {
    for (Toggle* t : Toggles()) {
        if (t != &toggle && t->IsOn()) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
