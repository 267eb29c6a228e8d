/*
 * Events pile up in a queue until BeginFrame folds them, in order, into the state that Current
 * returns; queueing alone never changes that state. The capture flag, the watcher and the queue
 * share one struct with it, so Reset clears them together. The screen size is separate state with
 * its own Reset.
 */
#include "engine/input/pointer.h"

#include <utility>

namespace engine {
namespace {
struct PointerData {
    PointerState state;
    std::vector<RawPointerEvent> queue;
    bool capturedByUI = false;
    Pointer::InputStepWatcher watcher;
};
PointerData gPointer;

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
int gWidth = kDefaultWidth;
int gHeight = kDefaultHeight;
}  // namespace

namespace Pointer {
const PointerState& Current() {
    return gPointer.state;
}
void QueuePress(Vec2 position) {
    gPointer.queue.push_back({RawPointerKind::Press, position});
}
void QueueMove(Vec2 position) {
    gPointer.queue.push_back({RawPointerKind::Move, position});
}
void QueueRelease(Vec2 position) {
    gPointer.queue.push_back({RawPointerKind::Release, position});
}

void SetCapturedByUI(bool captured) {
    gPointer.capturedByUI = captured;
}
bool CapturedByUI() {
    return gPointer.capturedByUI;
}

void SetInputStepWatcher(InputStepWatcher watcher) {
    gPointer.watcher = std::move(watcher);
}

void BeginFrame() {
    if (gPointer.watcher) {
        gPointer.watcher(gPointer.queue);
    }
    gPointer.capturedByUI = false;
    PointerState& s = gPointer.state;
    Vec2 previous = s.position;
    // Both flags describe one frame only; held and position carry over.
    s.wentDown = false;
    s.wentUp = false;
    for (const RawPointerEvent& e : gPointer.queue) {
        s.position = e.position;
        switch (e.kind) {
            case RawPointerKind::Press:
                s.wentDown = true;
                s.held = true;
                break;
            case RawPointerKind::Release:
                // A release with nothing held, such as a second one in a row, reports no wentUp. A
                // press and release in the same frame leave both flags true and held false.
                if (s.held) {
                    s.wentUp = true;
                }
                s.held = false;
                break;
            case RawPointerKind::Move:
                break;
        }
    }
    gPointer.queue.clear();
    // Net movement over all events: from x 10, moves to 15 and 30 give 20.
    s.delta = s.position - previous;
}

void Reset() {
    gPointer = PointerData{};
}
}  // namespace Pointer

namespace Screen {
int Width() {
    return gWidth;
}
int Height() {
    return gHeight;
}
void SetSize(int width, int height) {
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}
void Reset() {
    gWidth = kDefaultWidth;
    gHeight = kDefaultHeight;
}
}  // namespace Screen

}  // namespace engine
