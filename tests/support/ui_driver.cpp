/*
 * Builds small interface trees for tests and drives the pointer as a player would: it finds a
 * target's centre on the screen, queues a pointer event there and runs a frame. The calls that
 * take an object reduce to the ones that take a point. Problems are recorded as test failures
 * without stopping the test, so callers carry on with whatever was returned.
 */
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/runtime/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace testing_support::ui {
namespace {
constexpr double kFrame = 1.0 / 60.0;

// Each queued event gets a frame of its own, so a press and its release are never queued for the
// same frame.
void step() {
    engine::FrameLoop::RunFrame(kFrame);
}
}  // namespace

engine::Object& MakeCanvas(std::string name, int sortingOrder) {
    engine::Object& canvas = engine::World::Get().CreateObject(std::move(name));
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return canvas;
}

engine::Object& MakeRect(std::string name, engine::Object& parent, engine::Vec2 position,
                         engine::Vec2 size) {
    engine::Object& object = engine::World::Get().CreateObject(std::move(name));
    object.SetParent(&parent, engine::Placement::KeepLocal);
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

engine::Vec2 PointOf(const engine::Object& target) {
    if (!target.ActiveInHierarchy()) {
        // The failure does not return: a point is still computed, and a click on an inactive
        // object still goes ahead.
        ADD_FAILURE() << "\"" << target.Name() << "\" is inactive and cannot be pointed at";
    }
    // Layout groups place their children during the layout pass: bring it up to date first.
    engine::Ui::UpdateLayout();
    engine::UiRect rect = engine::Ui::NodeOf(target).ScreenRect();
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        ADD_FAILURE() << "\"" << target.Name() << "\" has no area on the screen";
    }
    return rect.Center();
}

engine::Object* Find(const engine::Object& root, std::string_view path) {
    engine::Object* found = root.GetTransform().Find(path);
    if (found == nullptr) {
        ADD_FAILURE() << "no object at \"" << path << "\" under \"" << root.Name() << "\"";
    }
    // May be null after the failure is recorded, so callers check before dereferencing.
    return found;
}

void PressAt(engine::Vec2 point) {
    engine::Pointer::QueuePress(point);
    step();
}

void MoveTo(engine::Vec2 point) {
    engine::Pointer::QueueMove(point);
    step();
}

void ReleaseAt(engine::Vec2 point) {
    engine::Pointer::QueueRelease(point);
    step();
}

void ClickAt(engine::Vec2 point) {
    PressAt(point);
    ReleaseAt(point);
}

void DragFromTo(engine::Vec2 from, engine::Vec2 to, int moves) {
    PressAt(from);
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves t runs 0.25, 0.5, 0.75, 1, so the last move already lands on the end point
        // before the release. The whole drag takes moves + 2 frames; with 0 moves it is just a
        // press and a release.
        float t = static_cast<float>(i) / static_cast<float>(moves);
        MoveTo(from + (to - from) * t);
    }
    ReleaseAt(to);
}

void Press(const engine::Object& target) {
    PressAt(PointOf(target));
}

void Release(const engine::Object& target) {
    // The centre is worked out anew, so the release follows a target that has moved since the
    // press.
    ReleaseAt(PointOf(target));
}

void Click(const engine::Object& target) {
    ClickAt(PointOf(target));
}

void Click(const engine::Object& root, std::string_view path) {
    // Find has already recorded the failure when the path is missing, so there is nothing more to
    // report.
    if (engine::Object* target = Find(root, path)) {
        Click(*target);
    }
}

void Drag(const engine::Object& target, engine::Vec2 offset, int moves) {
    // Taken once before the press, so the path stays a straight line even if the target moves
    // along with the pointer.
    engine::Vec2 from = PointOf(target);
    DragFromTo(from, from + offset, moves);
}

}  // namespace testing_support::ui
