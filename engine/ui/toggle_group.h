// ToggleGroup: makes its toggles exclusive. Toggles join while they are enabled and their group is
// set (Toggle::SetGroup or the template's "group"); the group only refers to them.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
    ENGINE_COMPONENT(ToggleGroup)
    // Lets a click switch off the toggle that is on, leaving none on.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles that are on (at most one while the group rules them), in joining order.
    std::vector<Toggle*> ActiveToggles() const;
    // Joined toggles, in joining order.
    std::vector<Toggle*> Toggles() const;
    // Switches every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void join(Toggle& toggle);
    void leave(Toggle& toggle);
    // `chosen` has just come on: every other toggle goes off, in joining order.
    void switchOthersOff(Toggle& chosen, bool notify);
    bool anyOnBesides(const Toggle& toggle) const;

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
