#include "engine/host/web_haptics.h"

#include <emscripten.h>

namespace {

// The EM_JS bodies are JavaScript, kept out of clang-format (it would split "!==").

// clang-format off
EM_JS(void, vibrate, (int milliseconds), {
    if (typeof navigator.vibrate === "function") {
        navigator.vibrate(milliseconds);
    }
});
// clang-format on

// How long the phone vibrates for a pulse of that kind.
int vibrationMilliseconds(engine::HapticKind kind) {
    switch (kind) {
        case engine::HapticKind::LightImpact:
            return 10;
        case engine::HapticKind::MediumImpact:
            return 20;
        case engine::HapticKind::HeavyImpact:
            return 40;
    }
    return 20;
}

}  // namespace

namespace engine {

void WebHaptics::Pulse(HapticKind kind) {
    RecordingHaptics::Pulse(kind);
    vibrate(vibrationMilliseconds(kind));
}

}  // namespace engine
