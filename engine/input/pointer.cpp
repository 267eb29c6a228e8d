#include "engine/input/pointer.h"

#include <vector>

namespace engine {
namespace {
enum class RawKind { Press, Move, Release };
struct RawEvent {
    RawKind kind;
    Vec2 position;
};
struct PointerData {
    PointerState state;
    std::vector<RawEvent> queue;
    bool capturedByUI = false;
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
    gPointer.queue.push_back({RawKind::Press, position});
}
void QueueMove(Vec2 position) {
    gPointer.queue.push_back({RawKind::Move, position});
}
void QueueRelease(Vec2 position) {
    gPointer.queue.push_back({RawKind::Release, position});
}

void SetCapturedByUI(bool captured) {
    gPointer.capturedByUI = captured;
}
bool CapturedByUI() {
    return gPointer.capturedByUI;
}

void BeginFrame() {
    gPointer.capturedByUI = false;
    PointerState& s = gPointer.state;
    Vec2 previous = s.position;
    s.wentDown = false;
    s.wentUp = false;
    for (const RawEvent& e : gPointer.queue) {
        s.position = e.position;
        switch (e.kind) {
            case RawKind::Press:
                s.wentDown = true;
                s.held = true;
                break;
            case RawKind::Release:
                if (s.held) {
                    s.wentUp = true;
                }
                s.held = false;
                break;
            case RawKind::Move:
                break;
        }
    }
    gPointer.queue.clear();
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
