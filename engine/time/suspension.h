// Suspending the whole game: frame time, physics time and real time stand still, the frame runs
// only its UI pointer, audio (paused) and drawing, and resuming goes on exactly where it stopped.
// Held by reason ("pause" for the battle's pause screen, "hidden" for a page out of sight), so
// that the game resumes once every reason is released. Main thread only.
#pragma once

#include <string_view>

namespace engine::Suspension {

// Idempotent per reason.
void Hold(std::string_view reason);
void Release(std::string_view reason);
bool Held();
bool HeldFor(std::string_view reason);
// Nothing held (a new run).
void Reset();

}  // namespace engine::Suspension
