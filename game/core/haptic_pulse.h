// The haptic pulse that marks a death, sent only while the player's vibration switch is on: the
// stored setting "ActiveShake" equals 1 (absent counts as 1), as the settings screen writes it.
// Read on every pulse, so switching vibration off takes effect at once. Main thread.
#pragma once

namespace inkhold {

// One medium-impact pulse, or nothing while vibration is switched off.
void HapticPulse();

}  // namespace inkhold
