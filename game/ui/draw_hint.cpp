#include "game/ui/draw_hint.h"

#include <algorithm>

#include "engine/time/clock.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_controller.h"
#include "game/draw/first_stroke.h"

namespace inkhold {
namespace {
bool wanted() {
    LevelState state = GameController::Instance().CurLevelState();
    return (state == LevelState::CountingDown || state == LevelState::Running) &&
           !FirstStroke::Done();
}
}  // namespace

void DrawHint::Created() {
    // Complete on its first drawn frame: shown or not before any tick.
    if (Content) {
        Content->SetActive(wanted());
    }
}

bool DrawHint::Shown() const {
    return Content && Content->ActiveSelf();
}

void DrawHint::FrameTick() {
    if (!Content) {
        return;
    }
    const bool show = wanted();
    if (Content->ActiveSelf() != show) {
        Content->SetActive(show);
        mClock = 0;
    }
    if (!show) {
        return;
    }
    mClock += engine::Time::UnscaledDeltaTime();
    const float cycle = StrokeSeconds + RestSeconds;
    if (mClock >= cycle) {
        mClock -= cycle * static_cast<float>(static_cast<int>(mClock / cycle));
    }
    place(Finger.get(), mClock);
    if (!Trail) {
        return;
    }
    engine::Transform& trail = Trail->GetTransform();
    for (int i = 0; i < trail.ChildCount(); ++i) {
        place(trail.Child(i), mClock - TrailSpacingSeconds * static_cast<float>(i + 1));
    }
}

// A point of the path is shown only while the finger is drawing it: before the stroke starts and
// during the rest the finger lifts and the trail is gone.
void DrawHint::place(engine::Object* object, float seconds) {
    if (object == nullptr) {
        return;
    }
    const bool drawing = seconds >= 0 && seconds <= StrokeSeconds && mClock <= StrokeSeconds;
    if (object->ActiveSelf() != drawing) {
        object->SetActive(drawing);
    }
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!drawing || rect == nullptr) {
        return;
    }
    float t = std::clamp(seconds / StrokeSeconds, 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);  // eases in and out like a finger
    rect->anchoredPosition = {From.x + (To.x - From.x) * t, From.y + (To.y - From.y) * t};
}

}  // namespace inkhold
