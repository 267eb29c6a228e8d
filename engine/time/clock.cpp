/*
 * Keeps the clocks and their settings in one file-local struct. BeginFrame moves real and game
 * time on; the frame loop then calls BeginPhysicsStep until it returns false, with EndPhysicsStep
 * after each true, so that physics time follows game time in fixed steps. Between those two calls
 * DeltaTime and GameTime answer with the physics values.
 */
#include "engine/time/clock.h"

#include <algorithm>
#include <cmath>

namespace engine::Time {
namespace {
struct Clock {
    double realTime = 0;
    double gameTime = 0;
    double physicsTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;
    int64_t frameCount = 0;
    int physicsStepsThisFrame = 0;
    bool inPhysicsTick = false;
    bool suspended = false;
};
Clock gClock;
// Rounding of float steps must not make physics miss a step that is due.
constexpr double kEpsilon = 1e-9;
}  // namespace

float DeltaTime() {
    return gClock.inPhysicsTick ? gClock.fixedDeltaTime : gClock.deltaTime;
}
float UnscaledDeltaTime() {
    return gClock.unscaledDeltaTime;
}
double GameTime() {
    return gClock.inPhysicsTick ? gClock.physicsTime : gClock.gameTime;
}
double RealTimeSinceStartup() {
    return gClock.realTime;
}
float FixedDeltaTime() {
    return gClock.fixedDeltaTime;
}
double PhysicsTime() {
    return gClock.physicsTime;
}
float TimeScale() {
    return gClock.timeScale;
}
float MaximumDeltaTime() {
    return gClock.maximumDeltaTime;
}
int TargetFrameRate() {
    return gClock.targetFrameRate;
}
int64_t FrameCount() {
    return gClock.frameCount;
}
bool InPhysicsTick() {
    return gClock.inPhysicsTick;
}

void SetTimeScale(float scale) {
    // Not a number counts as 0, as the lower bound did before.
    gClock.timeScale = std::isnan(scale) ? 0.0f : std::clamp(scale, 0.0f, kMaxTimeScale);
}
void SetFixedDeltaTime(float step) {
    // The lower bound keeps the step above zero: BeginPhysicsStep divides by it, and a step of 0
    // would stay due forever. Not a number also ends up as 1e-4.
    gClock.fixedDeltaTime = std::max(1e-4f, step);
}
void SetMaximumDeltaTime(float seconds) {
    gClock.maximumDeltaTime = std::max(1e-4f, seconds);
}
void SetTargetFrameRate(int framesPerSecond) {
    gClock.targetFrameRate = framesPerSecond;
}

bool Suspended() {
    return gClock.suspended;
}
void SetSuspended(bool suspended) {
    gClock.suspended = suspended;
}

void BeginFrame(double realDelta) {
    realDelta = gClock.suspended ? 0.0 : std::max(0.0, realDelta);
    gClock.realTime += realDelta;
    gClock.unscaledDeltaTime = static_cast<float>(realDelta);
    // The clamp comes before the scale: with the default maximum, a 1 s frame at scale 2 adds 2/3
    // s of game time, while real time gets the whole second.
    double step = std::min(realDelta, static_cast<double>(gClock.maximumDeltaTime));
    gClock.deltaTime = static_cast<float>(step * gClock.timeScale);
    gClock.gameTime += step * gClock.timeScale;
    ++gClock.frameCount;
    gClock.physicsStepsThisFrame = 0;
}

bool BeginPhysicsStep() {
    // With game time at 0.05 and steps of 0.02, physics stops at 0.04; the remaining 0.01 counts
    // towards the next frame.
    if (gClock.physicsTime + gClock.fixedDeltaTime > gClock.gameTime + kEpsilon) {
        return false;
    }
    if (gClock.physicsStepsThisFrame >= kMaxPhysicsStepsPerFrame) {
        // Whole steps only, so that the steps keep their phase against game time.
        double behind = gClock.gameTime - gClock.physicsTime + kEpsilon;
        // With game time 0.33 and physics at 0.16 after eight steps, 0.17 is 8.5 steps: physics
        // jumps by 8 to 0.32.
        gClock.physicsTime += std::floor(behind / gClock.fixedDeltaTime) * gClock.fixedDeltaTime;
        return false;
    }
    gClock.physicsTime += gClock.fixedDeltaTime;
    ++gClock.physicsStepsThisFrame;
    gClock.inPhysicsTick = true;
    return true;
}

void EndPhysicsStep() {
    gClock.inPhysicsTick = false;
}

void Reset() {
    // Puts the settings and the suspended flag back to their defaults too, not just the times.
    gClock = Clock{};
}

}  // namespace engine::Time
