// Drives the UI in tests through the real event path: queues pointer presses, moves and releases
// and steps one frame (1/60 s) after each, so that the event system sees them as the platform's
// would. Targets are objects (their rectangle's centre), objects by path under a root, or screen
// points. A target that cannot be hit (missing, inactive, of no size) fails the test. Also builds
// small UI trees for tests.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace testing_support::ui {

// A live root canvas (reference 1080 x 1920, matching width) with a RectTransform.
engine::Object& MakeCanvas(std::string name = "Canvas", int sortingOrder = 0);
// A live UI object under `parent`, anchored at the parent's centre with its pivot centred.
engine::Object& MakeRect(std::string name, engine::Object& parent, engine::Vec2 position,
                         engine::Vec2 size);

// The centre of the object's rectangle on the screen.
engine::Vec2 PointOf(const engine::Object& target);
// The descendant of `root` at `path` ("Panel/Play"); null (and a failure) when there is none.
engine::Object* Find(const engine::Object& root, std::string_view path);

void PressAt(engine::Vec2 point);
void MoveTo(engine::Vec2 point);
void ReleaseAt(engine::Vec2 point);
// Press then release at one point, one frame each.
void ClickAt(engine::Vec2 point);
// Press at `from`, move to `to` in `moves` even steps (a frame each), release at `to`.
void DragFromTo(engine::Vec2 from, engine::Vec2 to, int moves = 4);

void Press(const engine::Object& target);
void Release(const engine::Object& target);
void Click(const engine::Object& target);
void Click(const engine::Object& root, std::string_view path);
// Drags from the object's centre by `offset` screen pixels.
void Drag(const engine::Object& target, engine::Vec2 offset, int moves = 4);

}  // namespace testing_support::ui
