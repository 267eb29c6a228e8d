// Haptic pulses in the browser: navigator.vibrate, where the browser has it (phones; desktops and
// iOS do not, and then nothing happens). Every pulse is also recorded and written to the event log
// as the recording sink does. Owned by the Services facade; main thread only; the browser times
// the vibration.
#pragma once

#include <memory>

#include "engine/host/recording_services.h"

namespace engine {

class WebHaptics : public RecordingHaptics {
public:
    using RecordingHaptics::RecordingHaptics;

    void Pulse(HapticKind kind) override;
};

}  // namespace engine
