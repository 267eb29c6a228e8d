/*
 * Checks the stored switch before reaching for the haptic service; 0, 2 or -1 all return early.
 */
#include "game/core/haptic_pulse.h"

#include "engine/host/services.h"
#include "engine/prefs/prefs.h"

namespace inkhold {

void HapticPulse() {
    if (engine::Prefs::GetInt("ActiveShake", 1) != 1) {
        return;
    }
    engine::Services::Haptic().Pulse(engine::HapticKind::MediumImpact);
}

}  // namespace inkhold
