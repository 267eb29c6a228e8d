/*
 * Wires the parts of one gallery page on the first frame, skipping a part whose reference is
 * empty, then polls each frame tick for a hidden object to bring back. A click runs through the
 * button's listener to onPlayClicked, which toggles the animation and relabels the button. The
 * listener holds a Ref to the panel and tests it, so a click after the panel is gone does nothing.
 */
#include "game/dev/effects_panel.h"

#include <any>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"

namespace inkhold {
namespace {

// The order an object is drawn with: that of the nearest canvas above it that sorts by itself.
int drawOrderAbove(const engine::Object& object) {
    // Starts at the parent, so a canvas on the object itself does not count; nested canvases that
    // do not override sorting are passed over.
    for (const engine::Object* o = object.Parent(); o != nullptr; o = o->Parent()) {
        if (const auto* canvas = o->GetComponent<engine::Canvas>();
            canvas && (canvas->overrideSorting || canvas->IsRootCanvas())) {
            return canvas->sortingOrder;
        }
    }
    return 0;
}

}  // namespace

void EffectsPanel::FirstFrame() {
    if (PlayBtn) {
        engine::Ref<EffectsPanel> self = this;
        PlayBtn->onClick.AddListener([self] {
            if (self) {
                self->onPlayClicked();
            }
        });
    }
    if (Ticker) {
        Ticker->Param = TickerTxt;
        Ticker->CallBack = [calls = 0](engine::Object&, const std::any& param,
                                       float deltaTime) mutable {
            // The pointer form of any_cast gives null on a type mismatch instead of throwing, so
            // Param must hold exactly a Ref<Text> for the text to change.
            const auto* text = std::any_cast<engine::Ref<engine::Text>>(&param);
            ++calls;
            if (text != nullptr && *text) {
                (*text)->text = engine::Str("call ", calls, ": +", deltaTime, " s");
            }
        };
    }
    if (Sorting) {
        Sorting->SetDepth(drawOrderAbove(Sorting->Owner()));
    }
}

void EffectsPanel::FrameTick() {
    if (!Hider || Hider->Owner().ActiveSelf()) {
        mHiddenSince = -1;
        return;
    }
    double now = engine::Time::RealTimeSinceStartup();
    // The first tick that finds the object hidden only starts the clock: seen at 10.0 with
    // ShowAgainAfter 1, it returns on the first tick at or after 11.0.
    if (mHiddenSince < 0) {
        mHiddenSince = now;
    } else if (now - mHiddenSince >= ShowAgainAfter) {
        Hider->Owner().SetActive(true);
        mHiddenSince = -1;
    }
}

void EffectsPanel::onPlayClicked() {
    if (!Anim) {
        engine::Log::Error(engine::Str("EffectsPanel on \"", Owner().Name(), "\": no Anim"));
        return;
    }
    if (Anim->IsPlaying()) {
        Anim->Stop();
    } else {
        Anim->Play();
    }
    if (PlayLabel) {
        PlayLabel->text = Anim->IsPlaying() ? "Stop" : "Play";
    }
}

}  // namespace inkhold
