// The run's clocks. Frame time (game time) is the real frame delta, clamped to a maximum step and
// multiplied by the time scale, so it stops at time scale 0. Real time since start-up ignores the
// time scale. Physics time advances in fixed steps until it catches up with game time. Only the
// frame loop (or a test) advances them; nothing reads the wall clock.
#pragma once

#include <cstdint>

namespace engine::Time {

// [SECTION] Reading
// Seconds of game time this frame; inside a physics tick, the fixed step.
float DeltaTime();
float UnscaledDeltaTime();
double GameTime();
double RealTimeSinceStartup();
float FixedDeltaTime();
double PhysicsTime();
float TimeScale();
float MaximumDeltaTime();
// -1 means "as fast as the platform goes" (vsync on the desktop).
int TargetFrameRate();
int64_t FrameCount();
bool InPhysicsTick();

// [SECTION] Settings
void SetTimeScale(float scale);
void SetFixedDeltaTime(float step);
void SetMaximumDeltaTime(float seconds);
void SetTargetFrameRate(int framesPerSecond);

// [SECTION] Suspending the game (see suspension.h, which holds it by reason)
// While suspended every clock stands still: no frame time, no real time, no physics time; frames
// still count.
bool Suspended();
void SetSuspended(bool suspended);

// [SECTION] Driven by the frame loop
// Starts a frame that took `realDelta` seconds of real time.
void BeginFrame(double realDelta);
// Advances physics time by one fixed step if it is behind game time; false when caught up.
bool BeginPhysicsStep();
void EndPhysicsStep();
void Reset();

}  // namespace engine::Time
