// The pointer (mouse or one finger) as the game sees it in this frame. The platform, a script or
// a test queues raw presses, moves and releases; the frame loop folds them into this frame's state
// at its input step, so every reader in the frame sees the same answer. Screen pixels, origin at
// the bottom-left corner, y up.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct PointerState {
    bool wentDown = false;  // pressed during this frame
    bool wentUp = false;    // released during this frame
    bool held = false;      // down at the end of this frame's input
    Vec2 position;
    Vec2 delta;  // movement since the previous frame
};

enum class RawPointerKind { Press, Move, Release };
struct RawPointerEvent {
    RawPointerKind kind;
    Vec2 position;
};

namespace Pointer {
const PointerState& Current();

// Raw events, applied at the next input step in the order queued.
void QueuePress(Vec2 position);
void QueueMove(Vec2 position);
void QueueRelease(Vec2 position);

// Set by the UI's pointer dispatch when a UI graphic takes the pointer this frame, so that the 3D
// world and the game's own pointer readers leave it alone. Cleared at each input step.
void SetCapturedByUI(bool captured);
bool CapturedByUI();

// Watches the input step (to record a run): called at every input step, before the events are
// applied, with the raw events folded into that frame in the order queued (empty when none). One
// watcher at a time; an empty function removes it, and so does Reset.
using InputStepWatcher = std::function<void(const std::vector<RawPointerEvent>&)>;
void SetInputStepWatcher(InputStepWatcher watcher);

// The input step of the frame loop.
void BeginFrame();
void Reset();
}  // namespace Pointer

// The size of the screen (window framebuffer, or the headless default of 1080 x 1920).
namespace Screen {
int Width();
int Height();
void SetSize(int width, int height);
void Reset();
}  // namespace Screen

}  // namespace engine
