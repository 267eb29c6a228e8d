// The frame: one straight function that runs every step of a frame in a fixed order (see
// frame_loop.cpp). Each engine system outside the core has a stage of its own, a named place in
// that order; the engine installer (engine_install.h) puts every system but the drawing in its
// stage at start-up, and the app attaches its renderer to Draw. A stage holds one system or none,
// so the order is the one written in RunFrame, whatever the order of installation.
#pragma once

#include <functional>

namespace engine {

// In frame order; the clock each stage runs on is read by the system the installer puts there.
enum class FrameStage {
    Physics,       // once per fixed step, after the behaviours' PhysicsTick(): bodies, contacts
    UiPointer,     // the pointer reaches the UI's graphics first
    WorldPointer,  // then the 3D colliders, unless the UI captured it
    Agents,        // navigation agents move (after the frame ticks and timed calls)
    Animators,     // animation controllers advance and raise their events
    Particles,     // particle effects step, those started by this frame's events included
    Trails,        // trails sample where their objects end up (after the late ticks)
    AudioMix,      // sources reach their voices; the mixer advances by real time
    Draw,          // the renderer draws the frame, when one is attached
};

// The stage's name as the log and the errors write it ("Animators").
const char* StageName(FrameStage stage);

namespace FrameLoop {
// Puts `system` in `stage`, in place of what was there; ClearSystem leaves the stage empty.
// Systems stay across run resets. Only between frames: called while RunFrame runs (from a stage's
// system or any hook) they throw EngineError and change nothing. A system that throws is logged
// ("frame stage Agents failed: ...") and the frame goes on.
void SetSystem(FrameStage stage, std::function<void()> system);
void ClearSystem(FrameStage stage);
bool HasSystem(FrameStage stage);
// Runs one frame that took `realDelta` seconds of real time.
void RunFrame(double realDelta);
// Runs `frames` frames of `realDelta` each.
void RunFrames(int frames, double realDelta);
}  // namespace FrameLoop

}  // namespace engine
