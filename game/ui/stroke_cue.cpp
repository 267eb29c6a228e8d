/*
 * Shows a refusal text for a while and, for missing ink, shakes and flashes the ink bar. Show
 * starts two independent timers and FrameTick advances them; a negative timer means idle. The
 * bar's resting position and colour are saved when a shake starts and put back when it ends.
 */
#include "game/ui/stroke_cue.h"

#include <cmath>

#include "engine/time/clock.h"
#include "engine/ui/rect_transform.h"

namespace inkhold {
namespace {
constexpr float kShakeAmplitude = 18;  // reference units
constexpr float kShakeCyclesPerSecond = 18;

engine::RectTransform* rectOf(const engine::Ref<engine::Object>& object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

const char* StrokeCue::TextFor(StrokeRefusal why) {
    switch (why) {
        case StrokeRefusal::TooShort:
            return "Too short!";
        case StrokeRefusal::NoInk:
            return "Out of ink!";
        case StrokeRefusal::OffTheField:
            return "Draw on the field";
    }
    return "";
}

void StrokeCue::Show(StrokeRefusal why) {
    if (Label) {
        Label->text = TextFor(why);
        Label->Owner().SetActive(true);
    }
    // Restarting from zero gives a repeated refusal its full time on screen.
    mShownFor = 0;
    if (why != StrokeRefusal::NoInk) {
        return;
    }
    // The resting values are taken only while no shake runs. Taken in mid-shake, they would be a
    // shifted position and a half-flashed colour, and the bar would end up there for good.
    if (mShakeFor < 0) {
        if (engine::RectTransform* rect = rectOf(InkBar)) {
            mInkBarRest = rect->anchoredPosition;
        }
        if (InkFill) {
            mInkFillRest = InkFill->color;
        }
    }
    mShakeFor = 0;
}

void StrokeCue::FrameTick() {
    const float delta = engine::Time::UnscaledDeltaTime();
    if (mShownFor >= 0) {
        mShownFor += delta;
        if (mShownFor >= ShowSeconds) {
            mShownFor = -1;
            if (Label) {
                Label->Owner().SetActive(false);
            }
        }
    }
    if (mShakeFor < 0) {
        return;
    }
    mShakeFor += delta;
    if (mShakeFor >= ShakeSeconds) {
        restoreInkBar();
        return;
    }
    // The fade falls from 1 to 0 and drives both effects. At 0.1 s of 0.4 it is 0.75; the sine has
    // done 1.8 cycles and is about -0.95, so the bar stands about 12.8 units to the left with its
    // colour three quarters of the way to FlashColor.
    const float fade = 1 - mShakeFor / ShakeSeconds;
    if (engine::RectTransform* rect = rectOf(InkBar)) {
        float offset =
            kShakeAmplitude * fade * std::sin(mShakeFor * kShakeCyclesPerSecond * 2 * 3.14159265f);
        rect->anchoredPosition = {mInkBarRest.x + offset, mInkBarRest.y};
    }
    if (InkFill) {
        InkFill->color = engine::Lerp(mInkFillRest, FlashColor, fade);
    }
}

void StrokeCue::restoreInkBar() {
    mShakeFor = -1;
    if (engine::RectTransform* rect = rectOf(InkBar)) {
        rect->anchoredPosition = mInkBarRest;
    }
    if (InkFill) {
        InkFill->color = mInkFillRest;
    }
}

}  // namespace inkhold
